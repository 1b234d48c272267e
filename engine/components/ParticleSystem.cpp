/*
 * Turns the effect settings stored on a component into a running particle simulation and keeps
 * that simulation in step with its scene object. Awake copies the fields into a
 * ParticleSystemState, which from then on holds the live effect; before Awake there is no state,
 * so playback calls do nothing and queries answer false. While enabled, the component is
 * registered with the RenderSystem service. Update pushes the object's pose and then advances the
 * simulation, as long as something is alive. The free functions at the end apply Play and Stop to
 * a whole object tree.
 */
#include "engine/components/ParticleSystem.h"

#include "engine/components/RenderSystem.h"
#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace engine {

void ParticleSystem::DeclareFields(FieldSet<ParticleSystem>& f) {
    f.Add("duration", &ParticleSystem::duration)
        .Add("looping", &ParticleSystem::looping)
        .Add("playOnAwake", &ParticleSystem::playOnAwake)
        .Add("startLifetimeMin", &ParticleSystem::startLifetimeMin)
        .Add("startLifetimeMax", &ParticleSystem::startLifetimeMax)
        .Add("startSpeedMin", &ParticleSystem::startSpeedMin)
        .Add("startSpeedMax", &ParticleSystem::startSpeedMax)
        .Add("startSizeMin", &ParticleSystem::startSizeMin)
        .Add("startSizeMax", &ParticleSystem::startSizeMax)
        .Add("startColor", &ParticleSystem::startColor)
        .Add("endColor", &ParticleSystem::endColor)
        .Add("endSize", &ParticleSystem::endSize)
        .Add("direction", &ParticleSystem::direction)
        .Add("coneAngle", &ParticleSystem::coneAngle)
        .Add("gravityModifier", &ParticleSystem::gravityModifier)
        .Add("rateOverTime", &ParticleSystem::rateOverTime)
        .Add("bursts", &ParticleSystem::bursts)
        .Add("simulationSpeed", &ParticleSystem::simulationSpeed)
        .Add("maxParticles", &ParticleSystem::maxParticles)
        .Add("worldSpace", &ParticleSystem::worldSpace);
}

namespace {
glm::vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
} // namespace

// Takes a snapshot: a field written after this point does not reach the running effect unless its
// setter also writes to the state's settings, as those for start colour, simulation speed and
// emission rate do.
void ParticleSystem::Awake() {
    ParticleEmitterSettings settings;
    settings.Duration = duration;
    settings.IsLooping = looping;
    settings.StartLifetime = {startLifetimeMin, startLifetimeMax};
    settings.StartSpeed = {startSpeedMin, startSpeedMax};
    settings.StartSize = {startSizeMin, startSizeMax};
    settings.StartColor = ToVec4(startColor);
    settings.Direction = direction;
    settings.ConeAngleDegrees = coneAngle;
    settings.GravityModifier = gravityModifier;
    settings.RateOverTime = rateOverTime;
    for (const ParticleBurstRecord& burst : bursts) settings.Bursts.push_back({burst.time, burst.count});
    // Both curves run over a particle's life from 0 to 1 and start at 1, so they scale the start
    // values. With a start size of 0.3 and endSize 0.5, a particle ends at 0.15.
    settings.SizeOverLifetime = FloatCurve{{0.0f, 1.0f}, {1.0f, endSize}};
    settings.ColorOverLifetime = ColorGradient{{0.0f, glm::vec4(1.0f)}, {1.0f, ToVec4(endColor)}};
    settings.SimulationSpeed = simulationSpeed;
    settings.MaxParticles = maxParticles;
    settings.Space = worldSpace ? SimulationSpace::World : SimulationSpace::Local;
    mState = std::make_unique<ParticleSystemState>(std::move(settings));
    // The pose goes in before Play, so an effect that plays on awake begins at its object's place.
    mState->SetEmitterTransform(GetTransform().LocalToWorldMatrix());
    if (playOnAwake) mState->Play();
}

void ParticleSystem::OnEnable() {
    mSystem = GetWorld().Service<RenderSystem>();
    // A world without a RenderSystem is allowed: the effect still simulates, and OnDisable then
    // has nothing to unregister.
    if (mSystem != nullptr) mSystem->Register(*this);
}

void ParticleSystem::OnDisable() {
    if (mSystem != nullptr) mSystem->Unregister(*this);
    mSystem = nullptr;
}

void ParticleSystem::Update() {
    // A finished effect costs nothing here, but its emitter pose also stops being refreshed.
    if (!mState || !mState->IsAlive()) return;
    Random* random = GetWorld().Service<Random>();
    mState->SetEmitterTransform(GetTransform().LocalToWorldMatrix());
    // Effects draw from the process generator, so a seed replays them too.
    static Random fallback;
    // Without a Random service, the systems share this one static generator. The lambda below
    // holds a reference, so draws advance the shared sequence and not a copy.
    Random& source = random ? *random : fallback;
    mState->Simulate(GetTime().deltaTime(), [&source] { return source.Value(); });
}

void ParticleSystem::Play() {
    if (!mState) return;
    // Update skips systems that are not alive, so the stored pose may be from wherever the last
    // effect ended. Refreshing it here makes a replay start at the object's current place.
    mState->SetEmitterTransform(GetTransform().LocalToWorldMatrix());
    mState->Play();
}

void ParticleSystem::Stop(bool clear) {
    if (mState) mState->Stop(clear);
}

bool ParticleSystem::IsAliveWithChildren() const {
    std::vector<ParticleSystem*> systems;
    GetGameObject().GetComponentsInChildren<ParticleSystem>(systems, true);
    for (const ParticleSystem* system : systems) {
        if (system->IsAlive()) return true;
    }
    return false;
}

void ParticleSystem::SetStartColor(const Color& color) {
    // The field is written even without a state, so a colour set before Awake is picked up when
    // Awake builds the settings. The two setters below work the same way.
    startColor = color;
    if (mState) mState->Settings().StartColor = ToVec4(color);
}

void ParticleSystem::SetSimulationSpeed(float speed) {
    simulationSpeed = speed;
    if (mState) mState->Settings().SimulationSpeed = speed;
}

void ParticleSystem::SetRateOverTime(float rate) {
    rateOverTime = rate;
    if (mState) mState->Settings().RateOverTime = rate;
}

// Visited in place rather than gathered: effects start and stop on warm frames (a coin collected),
// and Play and Stop leave the hierarchy as it is.
void PlayAllParticles(GameObject& root) {
    root.ForEachComponentInChildren<ParticleSystem>([](ParticleSystem& system) { system.Play(); }, true);
}

void StopAllParticles(GameObject& root, bool clear) {
    root.ForEachComponentInChildren<ParticleSystem>([clear](ParticleSystem& system) { system.Stop(clear); }, true);
}

} // namespace engine

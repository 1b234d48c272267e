#pragma once

#include "engine/assets/Color.h"
#include "engine/assets/FieldSet.h"
#include "engine/fx/ParticleSystemState.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace engine {

class RenderSystem;

struct ParticleBurstRecord {
    float time = 0.0f;
    int count = 10;
    static void DeclareFields(FieldSet<ParticleBurstRecord>& f) {
        f.Add("time", &ParticleBurstRecord::time).Add("count", &ParticleBurstRecord::count);
    }
};

// A particle effect on a scene object: emits from its object's pose, simulated on game time.
class ParticleSystem : public Component {
public:
    static constexpr const char* kTypeName = "ParticleSystem";

    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    float startLifetimeMin = 1.0f;
    float startLifetimeMax = 1.0f;
    float startSpeedMin = 5.0f;
    float startSpeedMax = 5.0f;
    float startSizeMin = 0.3f;
    float startSizeMax = 0.3f;
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Multipliers reached at the end of a particle's life: of its start colour, and of its start size.
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float endSize = 1.0f;
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    float coneAngle = 25.0f;
    float gravityModifier = 0.0f;
    float rateOverTime = 0.0f;
    std::vector<ParticleBurstRecord> bursts;
    float simulationSpeed = 1.0f;
    int maxParticles = 64;
    bool worldSpace = true;

    static void DeclareFields(FieldSet<ParticleSystem>& f);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Play();
    void Stop(bool clear = false);
    bool IsPlaying() const { return mState && mState->IsPlaying(); }
    bool IsAlive() const { return mState && mState->IsAlive(); }
    // This system or any under its object is still playing or has live particles.
    bool IsAliveWithChildren() const;
    void SetStartColor(const Color& color);
    void SetSimulationSpeed(float speed);
    void SetRateOverTime(float rate);

    ParticleSystemState* State() { return mState.get(); }
    const ParticleSystemState* State() const { return mState.get(); }

private:
    std::unique_ptr<ParticleSystemState> mState;
    RenderSystem* mSystem = nullptr;
};

// Plays, stops or asks every particle system of an object tree (inactive ones included).
void PlayAllParticles(GameObject& root);
void StopAllParticles(GameObject& root, bool clear = false);

} // namespace engine

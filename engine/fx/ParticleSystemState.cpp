/*
 * Runs a particle system from emission to death. Simulate ages the existing particles first, then
 * walks the step through the emission cycle, handing each piece to EmitInterval, which turns
 * bursts and the rate into EmitOne calls. All particles live in one vector reserved at
 * construction, and EmitOne refuses to grow it past that capacity. Playing and emitting are
 * separate flags, because a finished one-shot still counts as playing while its last particles
 * live.
 */
#include "engine/fx/ParticleSystemState.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kMinDuration = 1e-3f;
constexpr int kMaxCapacity = 100000;

// Without a random source every draw is 0.5, which puts each range at its midpoint.
float Draw(const UniformRandom& random) {
    return random ? std::clamp(random(), 0.0f, 1.0f) : 0.5f;
}

float Lerp(const FloatRange& range, float t) {
    return range.Min + (range.Max - range.Min) * t;
}

// Unit vector inside a cone of halfAngle radians around axis, uniform over the cap's area.
glm::vec3 ConeDirection(const glm::vec3& axis, float halfAngle, float u, float v) {
    const float lengthSq = glm::dot(axis, axis);
    // A zero axis cannot be normalised, so it falls back to straight up.
    const glm::vec3 n = lengthSq > 0.0f ? axis / std::sqrt(lengthSq) : glm::vec3(0.0f, 1.0f, 0.0f);
    // Equal steps in the cosine cover equal areas of the cap: u = 0 is the axis and u = 1 the rim,
    // and a 60 degree half-angle with u = 0.5 gives a cosine of 0.75.
    const float cosTheta = 1.0f - u * (1.0f - std::cos(halfAngle));
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = 6.2831853f * v;
    // The helper must not be nearly parallel to n, or the cross product would be too short to
    // normalise.
    const glm::vec3 helper = std::abs(n.y) < 0.99f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 t = glm::normalize(glm::cross(helper, n));
    const glm::vec3 b = glm::cross(n, t);
    return n * cosTheta + (t * std::cos(phi) + b * std::sin(phi)) * sinTheta;
}

} // namespace

ParticleSystemState::ParticleSystemState(ParticleEmitterSettings settings) : mSettings(std::move(settings)) {
    // At least one slot exists even when MaxParticles is zero or negative.
    mCapacity = std::clamp(mSettings.MaxParticles, 1, kMaxCapacity);
    mParticles.reserve(static_cast<size_t>(mCapacity));
}

// Particles left from an earlier run are kept. A one-shot that has stopped emitting but still has
// live particles counts as playing, so it is not restarted either.
void ParticleSystemState::Play() {
    if (mIsPlaying) {
        return;
    }
    mIsPlaying = true;
    mIsEmitting = true;
    mCycleTime = 0.0f;
    mRateAccumulator = 0.0f;
}

void ParticleSystemState::Stop(bool clear) {
    mIsPlaying = false;
    mIsEmitting = false;
    if (clear) {
        Clear();
    }
}

void ParticleSystemState::Clear() {
    mParticles.clear();
}

glm::vec3 ParticleSystemState::Gravity() const {
    const glm::vec3 worldGravity(0.0f, -kGravity * mSettings.GravityModifier, 0.0f);
    // Local particles feel world gravity expressed in emitter space (rotation part only).
    return mSettings.Space == SimulationSpace::World ? worldGravity
                                                     : glm::transpose(glm::mat3(mEmitterToWorld)) * worldGravity;
}

void ParticleSystemState::AgeParticles(float dt) {
    const glm::vec3 gravity = Gravity();
    // The index moves on only when a particle survives; after a removal the same slot holds the
    // former last particle, which has not been aged yet.
    for (size_t i = 0; i < mParticles.size();) {
        Particle& p = mParticles[i];
        p.Age += dt;
        if (p.Age >= p.Lifetime) {
            // Swap-remove: order is irrelevant to drawing and stays deterministic.
            p = mParticles.back();
            mParticles.pop_back();
            continue;
        }
        // Velocity is updated before position, and EmitOne integrates newborns in the same order.
        p.Velocity += gravity * dt;
        p.Position += p.Velocity * dt;
        const float t = p.Age / p.Lifetime;
        p.Size = p.StartSize * mSettings.SizeOverLifetime.Evaluate(t);
        p.Color = p.StartColor * mSettings.ColorOverLifetime.Evaluate(t);
        ++i;
    }
}

void ParticleSystemState::EmitOne(float age, const UniformRandom& random) {
    // Every draw is taken even when the particle is dropped, so one seed gives one sequence.
    const float lifetime = std::max(Lerp(mSettings.StartLifetime, Draw(random)), 1e-4f);
    // The order of these draws is part of what a seed reproduces. A particle takes six of them, or
    // seven with a random start colour, so switching that option shifts the sequence for the
    // particles after it.
    const float speed = Lerp(mSettings.StartSpeed, Draw(random));
    const float size = Lerp(mSettings.StartSize, Draw(random));
    const float u = Draw(random), v = Draw(random);
    const float along = Draw(random) * mSettings.ShapeRadius;
    const float colorT = mSettings.IsStartColorRandom ? Draw(random) : 0.0f;
    if (static_cast<int>(mParticles.size()) >= mCapacity) {
        return;
    }
    Particle p;
    const glm::vec3 dir = ConeDirection(mSettings.Direction, mSettings.ConeAngleDegrees * 0.0174532925f, u, v);
    p.Position = dir * along;
    p.Velocity = dir * speed;
    // World particles take the emitter's pose once, at birth, and ignore its later moves. Velocity
    // uses only the 3x3 part because a direction must not pick up the translation.
    if (mSettings.Space == SimulationSpace::World) {
        p.Position = glm::vec3(mEmitterToWorld * glm::vec4(p.Position, 1.0f));
        p.Velocity = glm::mat3(mEmitterToWorld) * p.Velocity;
    }
    p.Lifetime = lifetime;
    p.StartSize = size;
    p.Size = size;
    p.StartColor = mSettings.IsStartColorRandom
                       ? mSettings.StartColor + (mSettings.StartColorMax - mSettings.StartColor) * colorT
                       : mSettings.StartColor;
    p.Color = p.StartColor;
    mParticles.push_back(p);
    if (age > 0.0f) {
        // Catch the newborn up to the end of the step through the normal update.
        const size_t index = mParticles.size() - 1;
        Particle& born = mParticles[index];
        born.Age += age;
        if (born.Age >= born.Lifetime) {
            mParticles.pop_back();
            return;
        }
        born.Velocity += Gravity() * age;
        born.Position += born.Velocity * age;
        const float t = born.Age / born.Lifetime;
        born.Size = born.StartSize * mSettings.SizeOverLifetime.Evaluate(t);
        born.Color = born.StartColor * mSettings.ColorOverLifetime.Evaluate(t);
    } else {
        mParticles.back().Size = size * mSettings.SizeOverLifetime.Evaluate(0.0f);
        mParticles.back().Color = p.StartColor * mSettings.ColorOverLifetime.Evaluate(0.0f);
    }
}

void ParticleSystemState::EmitInterval(float start, float end, float ageAfterEnd, const UniformRandom& random) {
    for (const ParticleBurst& burst : mSettings.Bursts) {
        // The interval is half open, so a burst lying exactly where two steps of a cycle meet
        // fires once, in the later one.
        if (burst.Time >= start && burst.Time < end) {
            for (int i = 0; i < burst.Count; ++i) {
                EmitOne(end - burst.Time + ageAfterEnd, random);
            }
        }
    }
    const float step = end - start;
    // The fraction of a particle left over is carried to the next step. At 10 per second and steps
    // of 0.016 s each adds 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
    mRateAccumulator += std::max(mSettings.RateOverTime, 0.0f) * step;
    const int count = static_cast<int>(mRateAccumulator);
    mRateAccumulator -= static_cast<float>(count);
    for (int k = 0; k < count; ++k) {
        // Births are spread evenly, each in the middle of its share: two particles in a step from
        // 0 to 0.2 are born at 0.05 and 0.15.
        const float emittedAt = start + step * (static_cast<float>(k) + 0.5f) / static_cast<float>(count);
        EmitOne(end - emittedAt + ageAfterEnd, random);
    }
}

void ParticleSystemState::Emit(int count, const UniformRandom& random) {
    for (int i = 0; i < count; ++i) {
        EmitOne(0.0f, random);
    }
}

void ParticleSystemState::Simulate(float dt, const UniformRandom& random) {
    dt *= std::max(mSettings.SimulationSpeed, 0.0f);
    // Written as a negation so that a NaN step is refused as well.
    if (!(dt > 0.0f)) {
        return;
    }
    // This must come before emission, since EmitOne already ages newborns to the end of the step
    // and they would otherwise be aged twice.
    AgeParticles(dt);

    const float duration = std::max(mSettings.Duration, kMinDuration);
    float remaining = dt;
    // Bounded: a long step over a short looping cycle emits at most this many cycles' worth.
    for (int cycles = 0; mIsEmitting && remaining > 0.0f && cycles < 64; ++cycles) {
        // A step is cut where the cycle ends. With a duration of 5, a cycle time of 4.9 and dt =
        // 0.3, the first pass covers 0.1 and passes on 0.2 as extra age; a looping system then
        // covers 0.2 from time 0.
        const float step = std::min(remaining, duration - mCycleTime);
        remaining -= step;
        EmitInterval(mCycleTime, mCycleTime + step, remaining, random);
        mCycleTime += step;
        if (mCycleTime >= duration) {
            if (mSettings.IsLooping) {
                mCycleTime = 0.0f;
            } else {
                mCycleTime = duration;
                mIsEmitting = false;
            }
        }
    }
    // A one-shot ends here, once emission is over and the last particle is gone.
    if (mIsPlaying && !mIsEmitting && mParticles.empty()) {
        mIsPlaying = false;
    }
}

bool AnyAlive(std::span<const ParticleSystemState* const> systems) {
    return std::any_of(systems.begin(), systems.end(),
                       [](const ParticleSystemState* s) { return s != nullptr && s->IsAlive(); });
}

} // namespace engine

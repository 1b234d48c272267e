#pragma once

#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/fx/ParticleEmitterSettings.h"
#include "engine/fx/UniformRandom.h"

namespace engine {

struct Particle {
    // Emitter space for SimulationSpace::Local, world space otherwise.
    glm::vec3 Position{0.0f};
    glm::vec3 Velocity{0.0f};
    float Age = 0.0f;
    float Lifetime = 1.0f;
    float StartSize = 1.0f;
    float Size = 1.0f;
    glm::vec4 StartColor{1.0f};
    glm::vec4 Color{1.0f};
};

// Runtime of one particle system, owned by its component. Capacity is fixed at construction, so
// simulating never allocates. Deterministic for a given random source and step sequence.
class ParticleSystemState {
public:
    explicit ParticleSystemState(ParticleEmitterSettings settings = {});

    // Starts a cycle from time 0; does nothing while already playing (effects replayed every
    // frame keep running instead of restarting).
    void Play();
    // Stops emitting; live particles finish their lives unless clear is set.
    void Stop(bool clear = false);
    void Clear();
    // From Play until Stop, or until a non-looping system has finished its duration and its last
    // particle has died.
    bool IsPlaying() const { return mIsPlaying; }
    bool IsEmitting() const { return mIsEmitting; }
    // Playing, or particles still alive.
    bool IsAlive() const { return mIsPlaying || !mParticles.empty(); }

    // Advances dt seconds (times SimulationSpeed). Particles emitted inside the step are aged by
    // the part of the step after their emission time, so timing does not depend on the step size.
    void Simulate(float dt, const UniformRandom& random);
    // Emits count particles now, playing or not (capacity permitting).
    void Emit(int count, const UniformRandom& random);

    // Emitter pose; world-space particles are born at it, local ones are drawn through it.
    void SetEmitterTransform(const glm::mat4& emitterToWorld) { mEmitterToWorld = emitterToWorld; }
    const glm::mat4& EmitterTransform() const { return mEmitterToWorld; }

    // Editable at run time (start colour, rate, simulation speed); MaxParticles is not re-read.
    ParticleEmitterSettings& Settings() { return mSettings; }
    const ParticleEmitterSettings& Settings() const { return mSettings; }
    std::span<const Particle> Particles() const { return mParticles; }
    int Capacity() const { return mCapacity; }
    // Seconds into the current cycle.
    float CycleTime() const { return mCycleTime; }

private:
    void EmitOne(float age, const UniformRandom& random);
    void EmitInterval(float start, float end, float ageAfterEnd, const UniformRandom& random);
    void AgeParticles(float dt);
    glm::vec3 Gravity() const;

    ParticleEmitterSettings mSettings;
    std::vector<Particle> mParticles;
    glm::mat4 mEmitterToWorld{1.0f};
    int mCapacity = 0;
    float mCycleTime = 0.0f;
    float mRateAccumulator = 0.0f;
    bool mIsPlaying = false;
    bool mIsEmitting = false;
};

// "Alive including children": true when any system of the list is alive. Null entries are skipped.
bool AnyAlive(std::span<const ParticleSystemState* const> systems);

} // namespace engine

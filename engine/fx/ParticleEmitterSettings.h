#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/fx/ColorGradient.h"
#include "engine/fx/FloatCurve.h"

namespace engine {

// A value drawn uniformly between Min and Max at emission; Min == Max is a constant.
struct FloatRange {
    float Min = 1.0f;
    float Max = 1.0f;
};

// Count particles at Time seconds into each cycle.
struct ParticleBurst {
    float Time = 0.0f;
    int Count = 10;
};

enum class SimulationSpace {
    Local, // particles move with the emitter
    World, // particles stay where they were emitted
};

// Authoring record of one particle system (plain data, defaults in place; times in seconds,
// speeds in metres per second, sizes in metres).
struct ParticleEmitterSettings {
    float Duration = 5.0f;
    bool IsLooping = true;
    FloatRange StartLifetime{5.0f, 5.0f};
    FloatRange StartSpeed{5.0f, 5.0f};
    FloatRange StartSize{1.0f, 1.0f};
    glm::vec4 StartColor{1.0f};
    // When set, each particle's start colour is drawn between StartColor and StartColorMax.
    bool IsStartColorRandom = false;
    glm::vec4 StartColorMax{1.0f};
    // Emission direction in emitter space and the cone half-angle around it; 0 is a straight jet.
    glm::vec3 Direction{0.0f, 1.0f, 0.0f};
    float ConeAngleDegrees = 25.0f;
    // Particles start up to this far from the emitter along their direction.
    float ShapeRadius = 0.0f;
    // Multiplies -9.81 m/s^2 along world y.
    float GravityModifier = 0.0f;
    float RateOverTime = 10.0f; // particles per second
    std::vector<ParticleBurst> Bursts;
    FloatCurve SizeOverLifetime;
    ColorGradient ColorOverLifetime;
    float SimulationSpeed = 1.0f;
    // Capacity, read once when the state is built; emission past it is dropped.
    int MaxParticles = 1000;
    SimulationSpace Space = SimulationSpace::Local;
};

} // namespace engine

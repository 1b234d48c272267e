#pragma once

#include "engine/physics/PhysicsIds.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

enum class ContactPhase : uint8_t { Enter, Stay, Exit };

struct ContactPoint {
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f}; // from B toward A
    float Separation = 0.0f; // negative when overlapping
};

// One pair's contact change after a step (or when a collider left the simulation). A is the
// collider created first, so orders stay stable. Exit events carry no points.
struct ContactEvent {
    ContactPhase Phase = ContactPhase::Enter;
    bool IsTrigger = false;
    ColliderId A;
    ColliderId B;
    BodyId BodyA;
    BodyId BodyB;
    uint64_t UserDataA = 0;
    uint64_t UserDataB = 0;
    uint32_t FirstPoint = 0; // into PhysicsWorld::EventPoints()
    uint32_t PointCount = 0;
    glm::vec3 ImpulseOnA{0.0f};        // total contact impulse A received this step
    glm::vec3 RelativeVelocity{0.0f};  // B's velocity minus A's, before the step
};

} // namespace engine

#pragma once

#include "engine/physics/PhysicsIds.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace engine {

// How AddForce and its kin act: Force and Acceleration over the next step, Impulse and
// VelocityChange at once (applied at the next step, with the constraints of that moment).
enum class ForceMode : uint8_t { Force, Acceleration, Impulse, VelocityChange };

// Bit flags, with the values the game's data uses: 116 = FreezeRotation | FreezePositionY.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

// How two colliders' friction or bounciness combine; when the two differ, the later one in this
// list wins (Maximum over Multiply over Minimum over Average).
enum class CombineMode : uint8_t { Average, Minimum, Multiply, Maximum };

struct PhysicsMaterialData {
    float DynamicFriction = 0.6f;
    float StaticFriction = 0.6f;
    float Bounciness = 0.0f; // 0..1
    CombineMode FrictionCombine = CombineMode::Average;
    CombineMode BounceCombine = CombineMode::Average;
};

enum class ShapeType : uint8_t { Box, Sphere, Capsule, Mesh };

// A collider's geometry in its own frame, already scaled (the caller bakes the object's scale in).
// Capsule: Height is the full length including both caps, along Axis (0 = x, 1 = y, 2 = z).
// Mesh: triangles by index; a collider on no body is an exact triangle mesh, one on a body uses
// the convex hull of the vertices (bodies need convex shapes).
struct ShapeDesc {
    ShapeType Type = ShapeType::Box;
    glm::vec3 Center{0.0f};
    glm::vec3 HalfExtents{0.5f};
    float Radius = 0.5f;
    float Height = 2.0f;
    int Axis = 1;
    std::vector<glm::vec3> Vertices;
    std::vector<uint32_t> Indices;
};

struct BodyDesc {
    // The pose of the body's object (the centre of mass follows from its colliders).
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float Mass = 1.0f;
    // dv/dt = -Drag * v, applied each step before the step's forces.
    float Drag = 0.0f;
    float AngularDrag = 0.05f;
    bool IsKinematic = false;
    bool UseGravity = true;
    RigidbodyConstraints Constraints = RigidbodyConstraints::None;
    float MaxAngularSpeed = 7.0f;        // rad/s
    float MaxDepenetrationSpeed = 10.0f; // m/s at which overlaps are pushed apart
    // Swept motion against solid colliders when a step moves the body further than its own size.
    bool Continuous = true;
    // Solver iterations for the joints on this body; 0 leaves them to the world's count.
    int SolverIterations = 0;
    uint64_t UserData = 0;
};

struct ColliderDesc {
    ShapeDesc Shape;
    // Invalid: a static collider. Otherwise the collider moves with that body.
    BodyId Body;
    // World pose when static; the pose relative to the body's object when on a body.
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool IsTrigger = false;
    int Layer = 0; // 0..31
    PhysicsMaterialData Material;
    uint64_t UserData = 0;
};

// A ball-and-socket joint with a twist range about Axis and swing ranges about SwingAxis and
// Axis x SwingAxis, as ragdolls use. Limits in degrees; the bodies keep the relative pose they
// have when it is made. An invalid ConnectedBody pins Body to the world.
struct CharacterJointDesc {
    BodyId Body;
    BodyId ConnectedBody;
    glm::vec3 Anchor{0.0f}; // in Body's object frame
    glm::vec3 Axis{1.0f, 0.0f, 0.0f};
    glm::vec3 SwingAxis{0.0f, 1.0f, 0.0f};
    float LowTwistLimit = -20.0f;
    float HighTwistLimit = 70.0f;
    float Swing1Limit = 40.0f;
    float Swing2Limit = 40.0f;
    bool EnableCollision = false;
};

// Whether a query reports trigger colliders.
enum class QueryTriggers : uint8_t { Ignore, Collide };

struct QueryFilter {
    uint32_t LayerMask = 0xFFFFFFFFu;
    QueryTriggers Triggers = QueryTriggers::Collide;
};

struct CastHit {
    ColliderId Collider;
    BodyId Body; // invalid for a static collider
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
    float Distance = 0.0f;
};

struct OverlapHit {
    ColliderId Collider;
    BodyId Body;
    float Distance = 0.0f; // from the query's centre to the collider's centre
};

struct Bounds {
    glm::vec3 Min{0.0f};
    glm::vec3 Max{0.0f};
    glm::vec3 Center() const { return 0.5f * (Min + Max); }
    glm::vec3 Extents() const { return 0.5f * (Max - Min); }
};

} // namespace engine

#pragma once

#include "engine/physics/ContactEvent.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RayCandidates.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <span>
#include <vector>

namespace engine {

struct PhysicsState;

// The rigid-body simulation of one game world, on Bullet: bodies, colliders (static or on a body,
// several on one body make a compound), joints, the layer matrix, contacts and queries. Single
// threaded and deterministic: the same calls in the same order give the same results. Owned by
// the engine context (or a test); the scene's components drive it through ids.
//
// Calls with a stale or invalid id do nothing and return defaults. Contacts are detected at the
// start of each step, so a change shows in the events of the following Step.
class PhysicsWorld {
public:
    static constexpr float kDefaultStep = 0.0166667f;
    // Colliders a reserved body record has room for before its lists grow.
    static constexpr size_t kReservedBodyColliders = 4;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- settings
    void SetGravity(const glm::vec3& gravity);
    glm::vec3 Gravity() const;
    // Velocity iterations of the contact and joint solver for the whole world (Bullet solves all
    // bodies together); at least 1.
    void SetSolverIterations(int iterations);
    int SolverIterations() const;
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    const LayerMatrix& Layers() const { return mLayers; }

    // ---- bodies
    BodyId CreateBody(const BodyDesc& desc);
    // Its colliders become static; its joints are destroyed; its contacts end (exit events).
    void DestroyBody(BodyId body);
    bool IsValid(BodyId body) const;

    // The pose of the body's object. SetBodyPose teleports (velocities kept, a kinematic body gets
    // no velocity from it); MoveKinematic moves a kinematic body over the next step, pushing
    // what is in its way.
    void SetBodyPose(BodyId body, const glm::vec3& position, const glm::quat& rotation);
    void MoveKinematic(BodyId body, const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 BodyPosition(BodyId body) const;
    glm::quat BodyRotation(BodyId body) const;
    glm::vec3 WorldCenterOfMass(BodyId body) const;

    // Velocities set directly obey the constraints at once (a frozen axis stays 0).
    glm::vec3 Velocity(BodyId body) const;
    void SetVelocity(BodyId body, const glm::vec3& velocity);
    glm::vec3 AngularVelocity(BodyId body) const;
    void SetAngularVelocity(BodyId body, const glm::vec3& radiansPerSecond);

    float Mass(BodyId body) const;
    void SetMass(BodyId body, float mass);
    float Drag(BodyId body) const;
    void SetDrag(BodyId body, float drag);
    float AngularDrag(BodyId body) const;
    void SetAngularDrag(BodyId body, float drag);
    bool IsKinematic(BodyId body) const;
    // Ends the body's current contacts (exit events now); any still touching enter again.
    void SetKinematic(BodyId body, bool kinematic);
    bool UsesGravity(BodyId body) const;
    void SetUseGravity(BodyId body, bool useGravity);
    RigidbodyConstraints Constraints(BodyId body) const;
    // At once: velocity along a newly frozen axis is zeroed, frozen coordinates hold from here.
    void SetConstraints(BodyId body, RigidbodyConstraints constraints);
    float MaxAngularSpeed(BodyId body) const;
    void SetMaxAngularSpeed(BodyId body, float radiansPerSecond);
    float MaxDepenetrationSpeed(BodyId body) const;
    void SetMaxDepenetrationSpeed(BodyId body, float metresPerSecond);
    bool IsContinuous(BodyId body) const;
    void SetContinuous(BodyId body, bool continuous);
    // The solver iterations of the joints on a body (0 or less: the world's count). A joint between
    // two bodies with their own counts takes the smaller.
    int BodySolverIterations(BodyId body) const;
    void SetBodySolverIterations(BodyId body, int iterations);
    uint64_t BodyUserData(BodyId body) const;

    // Forces and impulses gather until the next Step, which applies them with the constraints
    // it then has (so unfreezing y and an upward impulse in one frame work in either order).
    void AddForce(BodyId body, const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(BodyId body, const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // force x (1 - d / radius) along the line from centre - (0, upwardsModifier, 0) to the body's
    // centre of mass, d being the distance from centre to it; nothing beyond the radius. A radius
    // of 0 or less gives the full force at any distance.
    void AddExplosionForce(BodyId body, float force, const glm::vec3& centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // Body records made ahead of need, as ReserveColliders does for colliders: bodies created while
    // the game runs (coins dropped one after another) find a record ready. Ids come out exactly as
    // without it.
    void ReserveBodies(int count);

    // ---- colliders
    ColliderId CreateCollider(const ColliderDesc& desc);
    // Makes collider records ahead of need, so colliders created while the game runs (a pooled room
    // activated for the first time) find a record ready. Ids come out exactly as without it.
    void ReserveColliders(int count);
    void DestroyCollider(ColliderId collider);
    bool IsValid(ColliderId collider) const;
    // A disabled collider is out of the simulation and of queries; disabling ends its contacts.
    void SetColliderEnabled(ColliderId collider, bool enabled);
    bool IsColliderEnabled(ColliderId collider) const;
    // Trigger contacts and collisions swap over at the next step (exit of one kind, enter of the other).
    void SetTrigger(ColliderId collider, bool trigger);
    bool IsTrigger(ColliderId collider) const;
    void SetLayer(ColliderId collider, int layer);
    int Layer(ColliderId collider) const;
    void SetMaterial(ColliderId collider, const PhysicsMaterialData& material);
    PhysicsMaterialData Material(ColliderId collider) const;
    void SetShape(ColliderId collider, const ShapeDesc& shape);
    // World pose when static, pose relative to the body's object when on a body.
    void SetColliderPose(ColliderId collider, const glm::vec3& position, const glm::quat& rotation);
    // Moves the collider onto a body (or off, with an invalid body); ends its contacts.
    void AttachCollider(ColliderId collider, BodyId body, const glm::vec3& position, const glm::quat& rotation);
    BodyId ColliderBody(ColliderId collider) const;
    uint64_t ColliderUserData(ColliderId collider) const;
    // World-space box around the collider; empty (zero) when disabled.
    Bounds ColliderBounds(ColliderId collider) const;

    // ---- joints
    JointId CreateCharacterJoint(const CharacterJointDesc& desc);
    void DestroyJoint(JointId joint);
    bool IsValid(JointId joint) const;
    // The iterations a joint is solved with (0: the world's count).
    int JointSolverIterations(JointId joint) const;

    // ---- simulation
    // One step of the given length (seconds; non-positive or non-finite does nothing).
    void Step(float seconds);
    // Contact changes since the last TakeEvents, in a stable order (by pair, creation order).
    const std::vector<ContactEvent>& Events() const;
    const std::vector<ContactPoint>& EventPoints() const;
    // Swaps the pending events into the given buffers (cleared first), leaving none pending.
    void TakeEvents(std::vector<ContactEvent>& events, std::vector<ContactPoint>& points);

    // ---- queries: results sorted by distance, then by creation order of the collider.
    // Direction need not be normalised; a zero direction hits nothing. maxDistance is clamped to
    // kMaxQueryDistance.
    static constexpr float kMaxQueryDistance = 100000.0f;
    [[nodiscard]] bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                               const QueryFilter& filter, CastHit& hit) const;
    int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, const QueryFilter& filter,
                   std::vector<CastHit>& out) const;
    // Many rays in one region (a row of lanes ahead): the objects whose bounds meet the box, once.
    void GatherRayCandidates(const glm::vec3& boxMin, const glm::vec3& boxMax, const QueryFilter& filter,
                             RayCandidates& out) const;
    // The same hits as RaycastAll with the candidates' filter, tested against the candidates only.
    int RaycastAll(const RayCandidates& candidates, const glm::vec3& origin, const glm::vec3& direction,
                   float maxDistance, std::vector<CastHit>& out) const;
    // Colliders the sphere overlaps where it starts come first, at distance 0, with the point of
    // contact and a normal opposite to the direction.
    [[nodiscard]] bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                                  const QueryFilter& filter, CastHit& hit) const;
    int SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                      const QueryFilter& filter, std::vector<CastHit>& out) const;
    int OverlapSphere(const glm::vec3& centre, float radius, const QueryFilter& filter, std::vector<OverlapHit>& out) const;
    // Writes at most out.size() colliders (the nearest) and returns how many.
    int OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents, const glm::quat& rotation,
                   const QueryFilter& filter, std::span<OverlapHit> out) const;

    int BodyCount() const;
    int ColliderCount() const;

private:
    LayerMatrix mLayers;
    std::unique_ptr<PhysicsState> mState;
};

} // namespace engine

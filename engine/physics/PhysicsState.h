#pragma once

// Internal to engine_physics: the records behind the ids and the Bullet objects they own. Only
// PhysicsWorld's sources include this.

#include "engine/physics/ContactEvent.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/PhysicsTypes.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <memory>
#include <vector>

namespace engine {

struct BodyRecord;
struct ColliderRecord;

// What every Bullet collision object of ours points to (its user pointer): the body of a body's
// compound object (Collider null), or the collider of a stand-alone object (Body set when it is a
// trigger riding on a body).
struct ObjectTag {
    BodyRecord* Body = nullptr;
    ColliderRecord* Collider = nullptr;
    uint32_t LayerBits = 0; // the layers of the colliders inside, one bit each
};

// A collider behind a ColliderId: its description, Bullet shape and, when stand-alone, its object.
struct ColliderRecord {
    uint32_t Generation = 1;
    bool Live = false;
    uint64_t Serial = 0;
    ColliderId Id;
    ShapeDesc Shape;
    glm::vec3 Position{0.0f}; // world, or relative to the body's object
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    BodyRecord* Body = nullptr;
    bool Enabled = true;
    bool IsTrigger = false;
    int Layer = 0;
    PhysicsMaterialData Material;
    uint64_t UserData = 0;
    const LayerMatrix* Layers = nullptr;

    std::unique_ptr<btCollisionShape> BtShape;
    std::unique_ptr<btTriangleIndexVertexArray> MeshArray;
    std::vector<btVector3> MeshVertices;
    std::vector<int> MeshIndices;
    bool ShapeIsHull = false;
    // Stand-alone object: static colliders and triggers on a body. Solid colliders on a body are
    // children of its compound instead.
    std::unique_ptr<btCollisionObject> Object;
    ObjectTag Tag;
    bool InWorld = false;
    int ChildIndex = -1;
};

// A joint behind a JointId.
struct JointRecord {
    uint32_t Generation = 1;
    bool Live = false;
    JointId Id;
    CharacterJointDesc Desc;
    // The joint's frame in each body's object frame, fixed at creation.
    glm::vec3 FramePosA{0.0f};
    glm::quat FrameRotA{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 FramePosB{0.0f};
    glm::quat FrameRotB{1.0f, 0.0f, 0.0f, 0.0f};
    std::unique_ptr<btGeneric6DofSpring2Constraint> Constraint;
};

// A body behind a BodyId: its settings, Bullet body and compound, what rides on it, what waits
// for the next step.
struct BodyRecord {
    uint32_t Generation = 1;
    bool Live = false;
    uint64_t Serial = 0;
    BodyId Id;
    float Mass = 1.0f;
    float Drag = 0.0f;
    float AngularDrag = 0.05f;
    bool Kinematic = false;
    bool UseGravity = true;
    RigidbodyConstraints Constraints = RigidbodyConstraints::None;
    float MaxAngularSpeed = 7.0f;
    float MaxDepenetrationSpeed = 10.0f;
    bool Continuous = true;
    int SolverIterations = 0; // 0: the world's count
    uint64_t UserData = 0;

    glm::vec3 ComOffset{0.0f}; // centre of mass in the object's frame
    btVector3 Inertia{1, 1, 1};
    float MinHalfSize = 0.5f;  // of its solid shapes, for swept motion
    glm::vec3 FrozenPosition{0.0f};
    glm::vec3 PendingForce{0.0f};
    glm::vec3 PendingTorque{0.0f};
    glm::vec3 PendingVelocity{0.0f};
    glm::vec3 PendingAngularVelocity{0.0f};
    glm::vec3 PreStepVelocity{0.0f};
    btVector3 PreSolveOrigin{0, 0, 0};

    std::unique_ptr<btCompoundShape> Compound;
    std::unique_ptr<btRigidBody> Rigid;
    ObjectTag Tag;
    std::vector<ColliderRecord*> Colliders; // every collider riding on it, in attach order
    std::vector<ColliderRecord*> Children;  // compound children, by child index
    std::vector<JointRecord*> Joints;
    bool InWorld = false;
    bool DirectShape = false; // its single collider's shape, not the compound, is Bullet's shape
    btVector3 SweptVelocity{0, 0, 0}; // the velocity held back while a swept step is cut short
    bool SweptShort = false;
};

// One contact point of a step, before grouping by pair.
struct RawContact {
    uint64_t SerialA = 0;
    uint64_t SerialB = 0;
    uint32_t Order = 0;
    ColliderRecord* A = nullptr;
    ColliderRecord* B = nullptr;
    bool IsTrigger = false;
    ContactPoint Point;
    float Impulse = 0.0f;
};

// A pair touching after the last step; A has the lower serial.
struct PairState {
    uint64_t SerialA = 0;
    uint64_t SerialB = 0;
    ColliderRecord* A = nullptr;
    ColliderRecord* B = nullptr;
    bool IsTrigger = false;
    uint32_t FirstPoint = 0;
    uint32_t PointCount = 0;
    glm::vec3 ImpulseOnA{0.0f};
    bool operator<(const PairState& o) const {
        return SerialA != o.SerialA ? SerialA < o.SerialA : SerialB < o.SerialB;
    }
};

// Narrow-phase gate: layers, body membership, and which kinds of pairs report anything at all.
class PhysicsDispatcher final : public btCollisionDispatcher {
public:
    PhysicsDispatcher(btCollisionConfiguration* config, const LayerMatrix& layers)
        : btCollisionDispatcher(config), mLayers(layers) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override;

private:
    const LayerMatrix& mLayers;
};

// Broad-phase gate: which object pairs are ever worth tracking (layers are left to the
// dispatcher, so a layer change applies at once without rebuilding pairs).
class PhysicsPairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// Bullet's world with our per-body limits (depenetration speed, angular speed, frozen axes) and
// swept motion for compound bodies.
class PhysicsDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void solveConstraints(btContactSolverInfo& info) override;

protected:
    void integrateTransforms(btScalar timeStep) override;

private:
    void SweepCompound(BodyRecord& body, btScalar timeStep);
};

// Everything a PhysicsWorld owns: Bullet's world and the record pools (slots reused with a new
// generation), plus the contact bookkeeping between steps.
struct PhysicsState {
    PhysicsState(const LayerMatrix& layers);
    ~PhysicsState();

    btDefaultCollisionConfiguration Config;
    PhysicsDispatcher Dispatcher;
    btDbvtBroadphase Broadphase;
    PhysicsPairFilter Filter;
    btSequentialImpulseConstraintSolver Solver;
    std::unique_ptr<PhysicsDynamicsWorld> World;
    const LayerMatrix& Layers;

    glm::vec3 Gravity{0.0f, -9.81f, 0.0f};
    float LastStep = 0.0f;
    uint64_t NextSerial = 1;

    std::vector<std::unique_ptr<BodyRecord>> Bodies;
    std::vector<uint32_t> FreeBodies;
    std::vector<std::unique_ptr<ColliderRecord>> Colliders;
    std::vector<uint32_t> FreeColliders;
    std::vector<std::unique_ptr<JointRecord>> Joints;
    std::vector<uint32_t> FreeJoints;
    int LiveBodies = 0;
    int LiveColliders = 0;

    std::vector<RawContact> Raw;
    std::vector<PairState> Pairs;        // sorted
    std::vector<PairState> PairScratch;
    std::vector<ContactPoint> Points;      // of Pairs
    std::vector<ContactPoint> PointScratch;
    std::vector<ContactEvent> Events;
    std::vector<ContactPoint> EventPoints;

    BodyRecord* Find(BodyId id) const;
    ColliderRecord* Find(ColliderId id) const;
    JointRecord* Find(JointId id) const;

    // Rebuilds the body's compound and mass from its enabled solid colliders (re-adding it to
    // Bullet's world, which keeps our contact state).
    void RebuildBody(BodyRecord& body);
    void RemoveBodyFromWorld(BodyRecord& body);
    // Puts an enabled collider into the simulation as its state says (child or stand-alone).
    void Place(ColliderRecord& collider);
    void AddColliderObject(ColliderRecord& collider);
    void RemoveColliderObject(ColliderRecord& collider);
    void BuildShape(ColliderRecord& collider);
    void ApplyBodySettings(BodyRecord& body);
    void RecombineMaterials(const btCollisionObject* object);
    void RefreshLayerBits(BodyRecord& body);
    void ApplyJointFrames(JointRecord& joint);
    void SyncTriggerObjects(BodyRecord& body);
    void ClearManifoldsOf(const btCollisionObject* object);
    void ClearAllManifolds();
    // Exit events now for every pair the collider (or every collider of the body) is in.
    void EndContacts(const ColliderRecord* collider, const BodyRecord* body);
    void CollectContacts();
    void PushEvent(ContactPhase phase, const PairState& pair, const std::vector<ContactPoint>& points);

    btTransform ObjectTransform(const BodyRecord& body) const; // the body's object frame
    btTransform ColliderLocal(const ColliderRecord& collider) const; // shape frame in the object frame
    btTransform ColliderWorld(const ColliderRecord& collider) const;
    void SetBodyTransform(BodyRecord& body, const glm::vec3& position, const glm::quat& rotation, bool teleport);
    static ColliderRecord* ColliderOfShape(const btCollisionObjectWrapper* wrapper);
    static ColliderRecord* ColliderOfHit(const btCollisionObject* object, int childIndex);
};

// Bad numbers from callers fall back to a default rather than reach Bullet.
inline float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }
inline glm::vec3 FiniteVec(const glm::vec3& v, const glm::vec3& fallback = glm::vec3(0.0f)) {
    return (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) ? v : fallback;
}
inline glm::quat FiniteQuat(const glm::quat& q) {
    const float length = glm::length(q);
    if (!std::isfinite(length) || length < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return q / length;
}

// glm <-> Bullet.
inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

} // namespace engine

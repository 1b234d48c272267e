#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace engine {

class Collider;
class PhysicsScene;

// A simulated body on its object: the colliders of the object and of its children (up to the
// next Rigidbody) ride on it. The body follows the Transform when game code moves it (a teleport
// for a dynamic body; for a kinematic one a move that pushes what it meets, or a teleport when it
// jumps more than 2 m in a step); after each step a dynamic body's pose is written back.
// Fields: "mass" (1), "drag" (0; dv/dt = -drag v), "angularDrag" (0.05), "useGravity" (true),
// "isKinematic" (false), "constraints" (bit flags: 112 freezes rotation, 116 also y; 0),
// "maxAngularVelocity" (7 rad/s), "maxDepenetrationVelocity" (10 m/s), "continuous" (true:
// swept motion when a step moves it further than its size), "solverIterations" (6: the world's
// count; any other count is the solver iterations of the joints on the body) and
// "solverVelocityIterations" (1, kept for the body; Bullet's solver has no separate count).
class Rigidbody : public Component {
public:
    static constexpr const char* kTypeName = "Rigidbody";
    static constexpr int kDefaultSolverIterations = 6;
    // Colliders most bodies carry, given room when the component is made (with its object, usually
    // ahead of the run) so attaching them when the body wakes takes no block.
    static constexpr size_t kReservedColliders = 4;

    Rigidbody() { mColliders.reserve(kReservedColliders); }
    static void DeclareFields(FieldSet<Rigidbody>& fields);

    void OnEnable() override;
    void OnDisable() override;

    glm::vec3 Velocity() const;
    // Frozen axes stay zero.
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& radiansPerSecond);
    float Speed() const { return glm::length(Velocity()); }

    float Mass() const { return mMass; }
    void SetMass(float mass);
    float Drag() const { return mDrag; }
    void SetDrag(float drag);
    float AngularDrag() const { return mAngularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return mUseGravity; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return mIsKinematic; }
    // Ends the body's trigger and collision contacts (exits at the next physics step).
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints Constraints() const { return mConstraints; }
    // Takes effect at once (a velocity along a newly frozen axis is dropped).
    void SetConstraints(RigidbodyConstraints constraints);
    float MaxAngularVelocity() const { return mMaxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond);
    float MaxDepenetrationVelocity() const { return mMaxDepenetrationVelocity; }
    void SetMaxDepenetrationVelocity(float metresPerSecond);
    bool IsContinuous() const { return mContinuous; }
    void SetContinuous(bool continuous);
    int SolverIterations() const { return mSolverIterations; }
    void SetSolverIterations(int iterations);
    int SolverVelocityIterations() const { return mSolverVelocityIterations; }
    void SetSolverVelocityIterations(int iterations) { mSolverVelocityIterations = iterations; }

    // Gathered until the next physics step (forces act over that step).
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const glm::vec3& localTorque, ForceMode mode = ForceMode::Force);
    // See PhysicsWorld::AddExplosionForce.
    void AddExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // The body's pose (its object's), and a move over the next step for kinematic bodies.
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);
    glm::vec3 WorldCenterOfMass() const;

    BodyId PhysicsId() const { return mId; }
    bool IsInSimulation() const { return mScene != nullptr; }

private:
    friend class PhysicsScene;
    BodyDesc Desc() const;

    float mMass = 1.0f;
    float mDrag = 0.0f;
    float mAngularDrag = 0.05f;
    bool mUseGravity = true;
    bool mIsKinematic = false;
    RigidbodyConstraints mConstraints = RigidbodyConstraints::None;
    float mMaxAngularVelocity = 7.0f;
    float mMaxDepenetrationVelocity = 10.0f;
    bool mContinuous = true;
    int mSolverIterations = kDefaultSolverIterations;
    int mSolverVelocityIterations = 1;

    BodyId mId;
    PhysicsScene* mScene = nullptr;
    std::vector<Collider*> mColliders; // riding on it
    glm::mat4 mSyncedMatrix{0.0f};     // the Transform as we last read or wrote it
    bool mMoved = false;               // MovePosition/MoveRotation since the last step
};

} // namespace engine

/*
 * Holds a body's settings on the component and passes them on to the physics world while the body
 * is in the simulation. mScene is the switch: PhysicsScene, a friend, manages it, and a null value
 * means not simulated. Setters for settings store the value first and then forward it, so a value
 * set while disabled reaches the body through Desc when it is next added. Velocities, forces and
 * moves have no stored copy here, so outside the simulation those calls do nothing.
 */
#include "engine/components/Rigidbody.h"

#include "engine/components/Physics.h"
#include "engine/components/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

// The quoted names are what data files use, so they must stay stable even if the members are
// renamed.
void Rigidbody::DeclareFields(FieldSet<Rigidbody>& fields) {
    fields.Add("mass", &Rigidbody::mMass)
        .Add("drag", &Rigidbody::mDrag)
        .Add("angularDrag", &Rigidbody::mAngularDrag)
        .Add("useGravity", &Rigidbody::mUseGravity)
        .Add("isKinematic", &Rigidbody::mIsKinematic)
        .Add("constraints", &Rigidbody::mConstraints)
        .Add("maxAngularVelocity", &Rigidbody::mMaxAngularVelocity)
        .Add("maxDepenetrationVelocity", &Rigidbody::mMaxDepenetrationVelocity)
        .Add("continuous", &Rigidbody::mContinuous)
        .Add("solverIterations", &Rigidbody::mSolverIterations)
        .Add("solverVelocityIterations", &Rigidbody::mSolverVelocityIterations);
}

// The pose is taken from the Transform at the moment of the call, so a body starts where its
// object stands. A new setting must be added here as well as in its setter, or it is lost when the
// body is added.
BodyDesc Rigidbody::Desc() const {
    BodyDesc d;
    d.Position = GetTransform().Position();
    d.Rotation = GetTransform().Rotation();
    d.Mass = mMass;
    d.Drag = mDrag;
    d.AngularDrag = mAngularDrag;
    d.IsKinematic = mIsKinematic;
    d.UseGravity = mUseGravity;
    d.Constraints = mConstraints;
    d.MaxAngularSpeed = mMaxAngularVelocity;
    d.MaxDepenetrationSpeed = mMaxDepenetrationVelocity;
    d.Continuous = mContinuous;
    // Zero stands for the world's own count, so the default of 6 is sent as 0 while 8 is sent as
    // 8. SetSolverIterations makes the same translation, and the two must agree.
    d.SolverIterations = mSolverIterations == kDefaultSolverIterations ? 0 : mSolverIterations;
    return d;
}

void Rigidbody::OnEnable() {
    // Without a Physics service the component stays out of the simulation and simply keeps its
    // settings.
    if (Physics* physics = GetWorld().Service<Physics>()) physics->Scene().AddBody(*this);
}

void Rigidbody::OnDisable() {
    // The body may never have been added, or its scene may already have let go of it.
    if (mScene != nullptr) mScene->RemoveBody(*this);
}

glm::vec3 Rigidbody::Velocity() const { return mScene ? mScene->Backend().Velocity(mId) : glm::vec3(0.0f); }

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (mScene) mScene->Backend().SetVelocity(mId, velocity);
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return mScene ? mScene->Backend().AngularVelocity(mId) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& radiansPerSecond) {
    if (mScene) mScene->Backend().SetAngularVelocity(mId, radiansPerSecond);
}

void Rigidbody::SetMass(float mass) {
    mMass = mass;
    if (mScene) {
        mScene->Backend().SetMass(mId, mass);
        // Reads the mass back so that Mass() reports what the physics world really uses, should it
        // differ from the request. Outside the simulation the requested value stands as given.
        mMass = mScene->Backend().Mass(mId);
    }
}

void Rigidbody::SetDrag(float drag) {
    mDrag = drag;
    if (mScene) mScene->Backend().SetDrag(mId, drag);
}

void Rigidbody::SetAngularDrag(float drag) {
    mAngularDrag = drag;
    if (mScene) mScene->Backend().SetAngularDrag(mId, drag);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    mUseGravity = useGravity;
    if (mScene) mScene->Backend().SetUseGravity(mId, useGravity);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    mIsKinematic = kinematic;
    if (mScene) {
        // A kinematic body starts from where the Transform is now.
        mScene->SyncBodyFromTransform(*this);
        mScene->Backend().SetKinematic(mId, kinematic);
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    mConstraints = constraints;
    if (mScene) mScene->Backend().SetConstraints(mId, constraints);
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    mMaxAngularVelocity = radiansPerSecond;
    if (mScene) mScene->Backend().SetMaxAngularSpeed(mId, radiansPerSecond);
}

void Rigidbody::SetSolverIterations(int iterations) {
    mSolverIterations = iterations;
    if (mScene) mScene->Backend().SetBodySolverIterations(mId, iterations == kDefaultSolverIterations ? 0 : iterations);
}

void Rigidbody::SetMaxDepenetrationVelocity(float metresPerSecond) {
    mMaxDepenetrationVelocity = metresPerSecond;
    if (mScene) mScene->Backend().SetMaxDepenetrationSpeed(mId, metresPerSecond);
}

void Rigidbody::SetContinuous(bool continuous) {
    mContinuous = continuous;
    if (mScene) mScene->Backend().SetContinuous(mId, continuous);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (mScene) mScene->Backend().AddForce(mId, force, mode);
}

void Rigidbody::AddRelativeForce(const glm::vec3& localForce, ForceMode mode) {
    // Turns the force by the body's simulated rotation, not the Transform's: for a body turned 90
    // degrees about y, a local (0, 0, 1) pushes along world (1, 0, 0).
    AddForce(Rotation() * localForce, mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (mScene) mScene->Backend().AddTorque(mId, torque, mode);
}

void Rigidbody::AddRelativeTorque(const glm::vec3& localTorque, ForceMode mode) {
    AddTorque(Rotation() * localTorque, mode);
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (mScene) mScene->Backend().AddExplosionForce(mId, force, centre, radius, upwardsModifier, mode);
}

glm::vec3 Rigidbody::Position() const {
    // While simulated this is the physics world's pose, so a Transform that game code has just
    // moved does not show here until it is synced into the body.
    return mScene ? mScene->Backend().BodyPosition(mId) : GetTransform().Position();
}

glm::quat Rigidbody::Rotation() const {
    return mScene ? mScene->Backend().BodyRotation(mId) : GetTransform().Rotation();
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (!mScene) return;
    // MoveKinematic takes a whole pose, so the half not being moved is filled in from the body;
    // MoveRotation does the same with the position.
    mScene->Backend().MoveKinematic(mId, position, Rotation());
    // Nothing in this class reads the flag; it is left for PhysicsScene, which can tell from it
    // that a move was asked for since the last step.
    mMoved = true;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    if (!mScene) return;
    mScene->Backend().MoveKinematic(mId, Position(), rotation);
    mMoved = true;
}

glm::vec3 Rigidbody::WorldCenterOfMass() const {
    // Outside the simulation the object's own position stands in for the centre of mass.
    return mScene ? mScene->Backend().WorldCenterOfMass(mId) : GetTransform().Position();
}

} // namespace engine

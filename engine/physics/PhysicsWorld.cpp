/*
 * Turns the id-based calls on PhysicsWorld into changes to the records in PhysicsState and the
 * Bullet objects they own. Calls that take an id look it up first, and one that finds no record
 * gets a neutral answer or does nothing. Creating takes a slot, fills the record and lets the
 * state build and place the Bullet objects; destroying undoes that, raises the slot's generation
 * so old ids no longer match, and hands the slot back. Solid colliders on a body live inside its
 * compound, so changes to them mostly end in RebuildBody, while stand-alone colliders are removed
 * and placed on their own. Forces are only gathered here, in the body's pending fields, for the
 * next step.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsState.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Hands out the slot freed last, or grows the table by one. A reused record keeps its old field
// values, Generation among them, so the caller must reset every field it relies on. Records sit
// behind unique_ptr, so their addresses hold when the table grows; the raw pointers in tags,
// collider lists and joint lists depend on that.
template <class Record>
Record& Allocate(std::vector<std::unique_ptr<Record>>& records, std::vector<uint32_t>& free, uint32_t& slot) {
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = static_cast<uint32_t>(records.size());
        records.push_back(std::make_unique<Record>());
    }
    Record& record = *records[slot];
    record.Live = true;
    return record;
}

// A joint solves with the smaller own count of its bodies; Bullet's -1 is the world's count.
void ApplyJointIterations(PhysicsState& s, JointRecord& joint) {
    if (!joint.Constraint) return;
    // 0 means no body has set a count yet. Counts of 20 and 8 give 8, 0 and 12 give 12, and 0 and
    // 0 end as -1.
    int iterations = 0;
    for (const BodyId id : {joint.Desc.Body, joint.Desc.ConnectedBody}) {
        const BodyRecord* body = s.Find(id);
        // A joint pinned to the world has no second body, so only the first one's count matters.
        if (body == nullptr || body->SolverIterations <= 0) continue;
        iterations = iterations == 0 ? body->SolverIterations : std::min(iterations, body->SolverIterations);
    }
    joint.Constraint->setOverrideNumSolverIterations(iterations > 0 ? iterations : -1);
}

} // namespace

// ---- world ----------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : mState(std::make_unique<PhysicsState>(mLayers)) {}

// Defined here because destroying the unique_ptr needs the full definition of PhysicsState.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    PhysicsState& s = *mState;
    // A vector with a non-finite component leaves the gravity as it was.
    s.Gravity = FiniteVec(gravity, s.Gravity);
    s.World->setGravity(ToBt(s.Gravity));
    // Bullet's setGravity also writes the new value into its active bodies. This loop has to come
    // after it, to put zero back on bodies that opted out and to reach the sleeping ones.
    for (auto& body : s.Bodies) {
        if (body->Live) {
            body->Rigid->setGravity(body->UseGravity && !body->Kinematic ? ToBt(s.Gravity) : btVector3(0, 0, 0));
        }
    }
}

glm::vec3 PhysicsWorld::Gravity() const { return mState->Gravity; }

void PhysicsWorld::SetSolverIterations(int iterations) {
    mState->World->getSolverInfo().m_numIterations = std::clamp(iterations, 1, 255);
}

int PhysicsWorld::SolverIterations() const { return mState->World->getSolverInfo().m_numIterations; }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!LayerMatrix::IsLayer(a) || !LayerMatrix::IsLayer(b)) return;
    // Nothing to do when the pair already has the wanted setting, which also spares the clearing
    // of all manifolds.
    if (mLayers.Collides(a, b) == !ignore) return;
    mLayers.SetIgnore(a, b, ignore);
    // Points kept from before would still push the pair apart for a step.
    if (ignore) mState->ClearAllManifolds();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !mLayers.Collides(a, b); }

int PhysicsWorld::BodyCount() const { return mState->LiveBodies; }
int PhysicsWorld::ColliderCount() const { return mState->LiveColliders; }

// ---- bodies ---------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    PhysicsState& s = *mState;
    uint32_t slot = 0;
    BodyRecord& b = Allocate(s.Bodies, s.FreeBodies, slot);
    // Bodies and colliders draw from one counter, so a serial is not shared between them and,
    // unlike a slot, does not come back when a record is reused.
    b.Serial = s.NextSerial++;
    b.Id = {slot, b.Generation};
    // The mass stays above zero because AddForce and SetMass divide by it.
    b.Mass = std::max(Finite(desc.Mass, 1.0f), 1e-7f);
    b.Drag = std::max(Finite(desc.Drag, 0.0f), 0.0f);
    b.AngularDrag = std::max(Finite(desc.AngularDrag, 0.05f), 0.0f);
    b.Kinematic = desc.IsKinematic;
    b.UseGravity = desc.UseGravity;
    b.Constraints = desc.Constraints;
    b.MaxAngularSpeed = std::max(Finite(desc.MaxAngularSpeed, 7.0f), 0.0f);
    b.MaxDepenetrationSpeed = std::max(Finite(desc.MaxDepenetrationSpeed, 10.0f), 0.0f);
    b.Continuous = desc.Continuous;
    b.SolverIterations = std::clamp(desc.SolverIterations, 0, 255);
    b.UserData = desc.UserData;
    // The slot may have held another body, so its offset, pending motion and lists must not leak
    // into this one.
    b.ComOffset = glm::vec3(0.0f);
    b.PendingForce = b.PendingTorque = b.PendingVelocity = b.PendingAngularVelocity = glm::vec3(0.0f);
    b.Colliders.clear();
    b.Children.clear();
    b.Joints.clear();
    b.Compound = std::make_unique<btCompoundShape>(true, 0);
    btRigidBody::btRigidBodyConstructionInfo info(b.Mass, nullptr, b.Compound.get(), btVector3(1, 1, 1));
    b.Rigid = std::make_unique<btRigidBody>(info);
    b.Tag = {};
    // Bullet keeps only the raw address of the tag, which lives inside the record and so stays put
    // as long as the record does.
    b.Tag.Body = &b;
    b.Rigid->setUserPointer(&b.Tag);
    const glm::vec3 position = FiniteVec(desc.Position);
    const glm::quat rotation = FiniteQuat(desc.Rotation);
    // With ComOffset still zero, the centre-of-mass frame and the object frame coincide, so the
    // caller's pose can go in unchanged. It must be set before RebuildBody, which works out the
    // real centre from the colliders.
    b.Rigid->setWorldTransform(btTransform(ToBt(rotation), ToBt(position)));
    b.FrozenPosition = position;
    b.InWorld = false;
    s.RebuildBody(b);
    ++s.LiveBodies;
    return b.Id;
}

void PhysicsWorld::DestroyBody(BodyId id) {
    PhysicsState& s = *mState;
    BodyRecord* b = s.Find(id);
    if (b == nullptr) return;
    // Exit events go out first, while the colliders still point to this body. The joints follow;
    // DestroyJoint takes each one off the list, which is what ends the loop below.
    s.EndContacts(nullptr, b);
    while (!b->Joints.empty()) DestroyJoint(b->Joints.back()->Id);
    // The pose is read while the rigid body still exists, since the colliders need it to work out
    // where they stay.
    const btTransform object = s.ObjectTransform(*b);
    s.RemoveBodyFromWorld(*b);
    // Its colliders stay, as static ones where they are now.
    std::vector<ColliderRecord*> colliders;
    colliders.swap(b->Colliders);
    for (ColliderRecord* c : colliders) {
        s.RemoveColliderObject(*c);
        // Turns the pose relative to the body into a world pose. For an unrotated body at (10, 0,
        // 0), a collider at (0, 1, 0) stays behind at (10, 1, 0).
        const btTransform world = object * btTransform(ToBt(c->Rotation), ToBt(c->Position));
        c->Position = ToGlm(world.getOrigin());
        c->Rotation = ToGlm(world.getRotation());
        // Must be cleared before BuildShape, because a mesh is a convex hull on a body but an
        // exact triangle mesh on its own.
        c->Body = nullptr;
        c->ChildIndex = -1;
        s.BuildShape(*c);
        s.Place(*c);
    }
    b->Children.clear();
    // The list keeps its room for the slot's next body.
    colliders.clear();
    if (b->Colliders.empty()) b->Colliders.swap(colliders);
    // The rigid body holds a raw pointer to its shape, so it goes before the compound.
    b->Rigid.reset();
    b->Compound.reset();
    b->Live = false;
    // Ids handed out for this body carry the old number and stop matching, even once the slot is
    // in use again.
    ++b->Generation;
    s.FreeBodies.push_back(id.Slot);
    --s.LiveBodies;
}

bool PhysicsWorld::IsValid(BodyId body) const { return mState->Find(body) != nullptr; }

void PhysicsWorld::SetBodyPose(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    BodyRecord* b = mState->Find(id);
    if (b == nullptr) return;
    // The pose is that of the body's object, not of its centre of mass. A non-finite position
    // keeps the current one, while an unusable rotation becomes the identity.
    const glm::vec3 p = FiniteVec(position, BodyPosition(id));
    mState->SetBodyTransform(*b, p, FiniteQuat(rotation), true);
    // The position recorded for frozen axes moves along, so it does not keep pointing to the place
    // the body left.
    b->FrozenPosition = p;
}

void PhysicsWorld::MoveKinematic(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    BodyRecord* b = mState->Find(id);
    if (b == nullptr) return;
    const glm::vec3 p = FiniteVec(position, BodyPosition(id));
    // Only a kinematic body is moved without the teleport flag; for a dynamic one this call does
    // the same as SetBodyPose.
    mState->SetBodyTransform(*b, p, FiniteQuat(rotation), !b->Kinematic);
    b->FrozenPosition = p;
}

glm::vec3 PhysicsWorld::BodyPosition(BodyId id) const {
    const BodyRecord* b = mState->Find(id);
    // Bullet's transform sits at the centre of mass, so the object's position has to come from
    // ObjectTransform.
    return b ? ToGlm(mState->ObjectTransform(*b).getOrigin()) : glm::vec3(0.0f);
}

glm::quat PhysicsWorld::BodyRotation(BodyId id) const {
    const BodyRecord* b = mState->Find(id);
    // The object frame and the centre-of-mass frame differ by a shift only, so the rotation can be
    // read straight from Bullet.
    return b ? ToGlm(b->Rigid->getWorldTransform().getRotation()) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

glm::vec3 PhysicsWorld::WorldCenterOfMass(BodyId id) const {
    const BodyRecord* b = mState->Find(id);
    return b ? ToGlm(b->Rigid->getWorldTransform().getOrigin()) : glm::vec3(0.0f);
}

glm::vec3 PhysicsWorld::Velocity(BodyId id) const {
    const BodyRecord* b = mState->Find(id);
    return b ? ToGlm(b->Rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetVelocity(BodyId id, const glm::vec3& velocity) {
    BodyRecord* b = mState->Find(id);
    if (b == nullptr || b->Kinematic) return;
    // The linear factor removes the part of the velocity along axes it holds at zero. A non-finite
    // velocity counts as zero, so it stops the body.
    b->Rigid->setLinearVelocity(ToBt(FiniteVec(velocity)) * b->Rigid->getLinearFactor());
}

glm::vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
    const BodyRecord* b = mState->Find(id);
    return b ? ToGlm(b->Rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, const glm::vec3& radiansPerSecond) {
    BodyRecord* b = mState->Find(id);
    if (b == nullptr || b->Kinematic) return;
    // The factor is applied before the length is taken, so spin about a frozen axis does not use
    // up the limit. With a limit of 7, a spin of length 14 is then halved and keeps its direction.
    btVector3 w = ToBt(FiniteVec(radiansPerSecond)) * b->Rigid->getAngularFactor();
    const float length = w.length();
    if (length > b->MaxAngularSpeed && length > 0.0f) w *= b->MaxAngularSpeed / length;
    b->Rigid->setAngularVelocity(w);
}

float PhysicsWorld::Mass(BodyId id) const {
    const BodyRecord* b = mState->Find(id);
    return b ? b->Mass : 0.0f;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyRecord* b = mState->Find(id);
    if (b == nullptr || !std::isfinite(mass)) return;
    const float old = b->Mass;
    b->Mass = std::max(mass, 1e-7f);
    // Inertia grows in proportion to mass for a fixed shape, so it is scaled rather than worked
    // out again: going from 2 to 6 triples it. The old mass cannot be zero, since both places that
    // set it apply the same floor.
    b->Inertia *= b->Mass / old;
    mState->ApplyBodySettings(*b);
}

float PhysicsWorld::Drag(BodyId id) const {
    const BodyRecord* b = mState->Find(id);
    return b ? b->Drag : 0.0f;
}

void PhysicsWorld::SetDrag(BodyId id, float drag) {
    // A non-finite value keeps the current drag, and a negative one becomes 0.
    if (BodyRecord* b = mState->Find(id)) b->Drag = std::max(Finite(drag, b->Drag), 0.0f);
}

float PhysicsWorld::AngularDrag(BodyId id) const {
    const BodyRecord* b = mState->Find(id);
    return b ? b->AngularDrag : 0.0f;
}

void PhysicsWorld::SetAngularDrag(BodyId id, float drag) {
    if (BodyRecord* b = mState->Find(id)) b->AngularDrag = std::max(Finite(drag, b->AngularDrag), 0.0f);
}

bool PhysicsWorld::IsKinematic(BodyId id) const {
    const BodyRecord* b = mState->Find(id);
    return b != nullptr && b->Kinematic;
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
    PhysicsState& s = *mState;
    BodyRecord* b = s.Find(id);
    if (b == nullptr || b->Kinematic == kinematic) return;
    // Pairs are closed before the switch, while the body is still in the world as its old kind.
    s.EndContacts(nullptr, b);
    b->Kinematic = kinematic;
    b->Rigid->setLinearVelocity(btVector3(0, 0, 0));
    b->Rigid->setAngularVelocity(btVector3(0, 0, 0));
    // Bullet sorts bodies into static, kinematic and dynamic when they are added, and riding
    // triggers change pairing: put everything back in.
    for (ColliderRecord* c : b->Colliders) s.RemoveColliderObject(*c);
    // Brings back the body with its enabled solid colliders, so only the triggers, which have
    // objects of their own, need placing afterwards.
    s.RebuildBody(*b);
    for (ColliderRecord* c : b->Colliders) {
        if (c->IsTrigger) s.Place(*c);
    }
}

bool PhysicsWorld::UsesGravity(BodyId id) const {
    const BodyRecord* b = mState->Find(id);
    return b != nullptr && b->UseGravity;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    BodyRecord* b = mState->Find(id);
    if (b == nullptr) return;
    b->UseGravity = useGravity;
    // A kinematic body gets zero gravity whatever the flag says, but the flag itself is still
    // stored.
    b->Rigid->setGravity(useGravity && !b->Kinematic ? ToBt(mState->Gravity) : btVector3(0, 0, 0));
}

RigidbodyConstraints PhysicsWorld::Constraints(BodyId id) const {
    const BodyRecord* b = mState->Find(id);
    return b ? b->Constraints : RigidbodyConstraints::None;
}

void PhysicsWorld::SetConstraints(BodyId id, RigidbodyConstraints constraints) {
    BodyRecord* b = mState->Find(id);
    if (b == nullptr) return;
    b->Constraints = constraints;
    // Frozen axes are to hold the place where the body is now, not where it was when an earlier
    // constraint was set.
    b->FrozenPosition = BodyPosition(id);
    mState->ApplyBodySettings(*b);
    // The factors are read after ApplyBodySettings has taken in the new constraints. Without this,
    // speed the body already had along a newly frozen axis would stay.
    b->Rigid->setLinearVelocity(b->Rigid->getLinearVelocity() * b->Rigid->getLinearFactor());
    b->Rigid->setAngularVelocity(b->Rigid->getAngularVelocity() * b->Rigid->getAngularFactor());
}

float PhysicsWorld::MaxAngularSpeed(BodyId id) const {
    const BodyRecord* b = mState->Find(id);
    return b ? b->MaxAngularSpeed : 0.0f;
}

void PhysicsWorld::SetMaxAngularSpeed(BodyId id, float radiansPerSecond) {
    // Only the limit is stored; a body already spinning faster is not slowed by this call itself.
    if (BodyRecord* b = mState->Find(id)) b->MaxAngularSpeed = std::max(Finite(radiansPerSecond, b->MaxAngularSpeed), 0.0f);
}

float PhysicsWorld::MaxDepenetrationSpeed(BodyId id) const {
    const BodyRecord* b = mState->Find(id);
    return b ? b->MaxDepenetrationSpeed : 0.0f;
}

void PhysicsWorld::SetMaxDepenetrationSpeed(BodyId id, float metresPerSecond) {
    if (BodyRecord* b = mState->Find(id)) {
        b->MaxDepenetrationSpeed = std::max(Finite(metresPerSecond, b->MaxDepenetrationSpeed), 0.0f);
    }
}

bool PhysicsWorld::IsContinuous(BodyId id) const {
    const BodyRecord* b = mState->Find(id);
    return b != nullptr && b->Continuous;
}

void PhysicsWorld::SetContinuous(BodyId id, bool continuous) {
    BodyRecord* b = mState->Find(id);
    if (b == nullptr) return;
    b->Continuous = continuous;
    mState->ApplyBodySettings(*b);
}

uint64_t PhysicsWorld::BodyUserData(BodyId id) const {
    const BodyRecord* b = mState->Find(id);
    return b ? b->UserData : 0;
}

void PhysicsWorld::AddForce(BodyId id, const glm::vec3& force, ForceMode mode) {
    BodyRecord* b = mState->Find(id);
    if (b == nullptr || b->Kinematic) return;
    const glm::vec3 f = FiniteVec(force);
    // The four modes feed two sums, a force and a change of velocity, and repeated calls add up
    // until the step. For a mass of 2 and an input of 10, Force adds a force of 10, Acceleration a
    // force of 20, Impulse a velocity of 5 and VelocityChange a velocity of 10.
    switch (mode) {
    case ForceMode::Force: b->PendingForce += f; break;
    case ForceMode::Acceleration: b->PendingForce += f * b->Mass; break;
    case ForceMode::Impulse: b->PendingVelocity += f / b->Mass; break;
    case ForceMode::VelocityChange: b->PendingVelocity += f; break;
    }
}

void PhysicsWorld::AddTorque(BodyId id, const glm::vec3& torque, ForceMode mode) {
    BodyRecord* b = mState->Find(id);
    if (b == nullptr || b->Kinematic) return;
    const glm::vec3 t = FiniteVec(torque);
    // This is the world-space tensor for the body's present orientation, so Acceleration and
    // Impulse are converted with the pose at the time of the call. Inverting it again gives the
    // inertia that turns an angular acceleration into a torque.
    const btMatrix3x3& invInertia = b->Rigid->getInvInertiaTensorWorld();
    switch (mode) {
    case ForceMode::Force: b->PendingTorque += t; break;
    case ForceMode::Acceleration: b->PendingTorque += ToGlm(invInertia.inverse() * ToBt(t)); break;
    case ForceMode::Impulse: b->PendingAngularVelocity += ToGlm(invInertia * ToBt(t)); break;
    case ForceMode::VelocityChange: b->PendingAngularVelocity += t; break;
    }
}

void PhysicsWorld::AddExplosionForce(BodyId id, float force, const glm::vec3& centre, float radius, float upwardsModifier,
                                     ForceMode mode) {
    const BodyRecord* b = mState->Find(id);
    if (b == nullptr || !std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier)) return;
    const glm::vec3 c = FiniteVec(centre);
    const glm::vec3 target = WorldCenterOfMass(id);
    // The falloff uses the distance from the real centre to the centre of mass. Colliders nearer
    // to the blast than that do not count.
    const float distance = glm::length(target - c);
    float scale = 1.0f;
    // A radius of zero or less means full force at any distance. Otherwise the force fades
    // linearly to 0 at the edge: with a radius of 10 and a distance of 4, the scale is 0.6.
    if (radius > 0.0f) {
        if (distance > radius) return;
        scale = 1.0f - distance / radius;
    }
    // Only the direction uses the lowered centre, so the modifier tilts the push without changing
    // its strength. For a blast at the origin with a modifier of 2, a body at (2, 0, 0) is pushed
    // along (2, 2, 0), 45 degrees upwards.
    glm::vec3 direction = target - (c - glm::vec3(0.0f, upwardsModifier, 0.0f));
    const float length = glm::length(direction);
    // A body exactly at the (lowered) centre is blown straight up.
    direction = length > 1e-6f ? direction / length : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(id, direction * (force * scale), mode);
}

// ---- colliders ------------------------------------------------------------------------------

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc) {
    PhysicsState& s = *mState;
    uint32_t slot = 0;
    ColliderRecord& c = Allocate(s.Colliders, s.FreeColliders, slot);
    c.Serial = s.NextSerial++;
    c.Id = {slot, c.Generation};
    c.Shape = desc.Shape;
    c.Position = FiniteVec(desc.Position);
    c.Rotation = FiniteQuat(desc.Rotation);
    // An id that finds no body gives null, which makes the collider static and its position a
    // world position.
    c.Body = s.Find(desc.Body);
    c.Enabled = true;
    c.IsTrigger = desc.IsTrigger;
    c.Layer = LayerMatrix::IsLayer(desc.Layer) ? desc.Layer : 0;
    c.Material = desc.Material;
    c.UserData = desc.UserData;
    c.Layers = &mLayers;
    c.Tag = {};
    // A reused record must look unplaced before Place runs, because these two fields tell other
    // methods whether the collider has its own object or is a compound child.
    c.InWorld = false;
    c.ChildIndex = -1;
    // The collider joins the body's list before Place, since a rebuild of the body gathers its
    // shapes from its colliders.
    if (c.Body != nullptr) c.Body->Colliders.push_back(&c);
    s.BuildShape(c);
    s.Place(c);
    ++s.LiveColliders;
    return c.Id;
}

void PhysicsWorld::ReserveBodies(int count) {
    PhysicsState& s = *mState;
    const size_t first = s.Bodies.size();
    // The table only grows; asking for no more than it already has changes nothing.
    if (count <= 0 || static_cast<size_t>(count) <= first) return;
    s.Bodies.reserve(static_cast<size_t>(count));
    // As for colliders: freed slots are still reused first, then the lowest new one.
    std::vector<uint32_t> freed;
    freed.swap(s.FreeBodies);
    s.FreeBodies.reserve(static_cast<size_t>(count));
    // Counts down from count - 1 to first, comparing before each decrement, so a first of 0 works
    // with an unsigned index. With 4 slots and a count of 7 it pushes 6, 5, 4, and Allocate, which
    // takes from the back, hands out 4 first.
    for (size_t slot = static_cast<size_t>(count); slot-- > first;) {
        s.Bodies.push_back(nullptr);
        s.FreeBodies.push_back(static_cast<uint32_t>(slot));
    }
    for (size_t slot = first; slot < static_cast<size_t>(count); ++slot) {
        auto record = std::make_unique<BodyRecord>();
        // Room is set aside now so that attaching the first few colliders does not allocate.
        record->Colliders.reserve(kReservedBodyColliders);
        record->Children.reserve(kReservedBodyColliders);
        s.Bodies[slot] = std::move(record);
    }
    // Slots freed earlier go on top of the list, so they are used before the new ones.
    s.FreeBodies.insert(s.FreeBodies.end(), freed.begin(), freed.end());
}

void PhysicsWorld::ReserveColliders(int count) {
    PhysicsState& s = *mState;
    const size_t first = s.Colliders.size();
    if (count <= 0 || static_cast<size_t>(count) <= first) return;
    s.Colliders.reserve(static_cast<size_t>(count));
    // The new slots sit under any freed ones, lowest last: freed slots are still reused first, then
    // the lowest new one, which is the slot the table would have grown to.
    std::vector<uint32_t> freed;
    freed.swap(s.FreeColliders);
    s.FreeColliders.reserve(static_cast<size_t>(count));
    for (size_t slot = static_cast<size_t>(count); slot-- > first;) {
        s.Colliders.push_back(nullptr);
        s.FreeColliders.push_back(static_cast<uint32_t>(slot));
    }
    // Each slot needs a real record before it is handed out, because Allocate dereferences the
    // pointer without testing it.
    for (size_t slot = first; slot < static_cast<size_t>(count); ++slot) s.Colliders[slot] = std::make_unique<ColliderRecord>();
    s.FreeColliders.insert(s.FreeColliders.end(), freed.begin(), freed.end());
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
    PhysicsState& s = *mState;
    ColliderRecord* c = s.Find(id);
    if (c == nullptr) return;
    s.EndContacts(c, nullptr);
    s.RemoveColliderObject(*c);
    if (BodyRecord* body = c->Body) {
        // The collider leaves the list before the rebuild, or it would be gathered into the new
        // compound.
        std::erase(body->Colliders, c);
        // Triggers and disabled colliders are not compound children, so losing one does not change
        // the body's shape or mass.
        if (c->ChildIndex >= 0) s.RebuildBody(*body);
    }
    c->Object.reset();
    // Freed only after the rebuild, since until then the body's compound still points to this
    // shape. The triangle array goes after the shape that reads from it.
    c->BtShape.reset();
    c->MeshArray.reset();
    c->Body = nullptr;
    c->Live = false;
    ++c->Generation;
    s.FreeColliders.push_back(id.Slot);
    --s.LiveColliders;
}

bool PhysicsWorld::IsValid(ColliderId collider) const { return mState->Find(collider) != nullptr; }

void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
    PhysicsState& s = *mState;
    ColliderRecord* c = s.Find(id);
    if (c == nullptr || c->Enabled == enabled) return;
    if (!enabled) s.EndContacts(c, nullptr);
    s.RemoveColliderObject(*c);
    // Noted before anything is rebuilt, because a rebuild can assign child indices anew.
    const bool wasChild = c->ChildIndex >= 0;
    // Set before Place and RebuildBody, as a rebuild takes in only enabled solid colliders.
    c->Enabled = enabled;
    if (enabled) {
        s.Place(*c);
    } else if (wasChild) {
        s.RebuildBody(*c->Body);
    }
}

bool PhysicsWorld::IsColliderEnabled(ColliderId id) const {
    const ColliderRecord* c = mState->Find(id);
    return c != nullptr && c->Enabled;
}

void PhysicsWorld::SetTrigger(ColliderId id, bool trigger) {
    PhysicsState& s = *mState;
    ColliderRecord* c = s.Find(id);
    if (c == nullptr || c->IsTrigger == trigger) return;
    s.RemoveColliderObject(*c);
    const bool wasChild = c->ChildIndex >= 0;
    c->IsTrigger = trigger;
    // A disabled collider is in no simulation object, so the new flag simply waits until it is
    // enabled.
    if (!c->Enabled) return;
    // A child was solid and is now a trigger, so the rebuild leaves it out and Place then gives it
    // its own object. In the other direction there is no child to drop, and Place alone is enough.
    if (c->Body != nullptr && wasChild) s.RebuildBody(*c->Body);
    s.Place(*c);
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const ColliderRecord* c = mState->Find(id);
    return c != nullptr && c->IsTrigger;
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    PhysicsState& s = *mState;
    ColliderRecord* c = s.Find(id);
    if (c == nullptr || !LayerMatrix::IsLayer(layer) || c->Layer == layer) return;
    c->Layer = layer;
    // A stand-alone object carries just its own layer, so layer 3 gives bits 8. A body's object
    // carries the layers of all its colliders, and another one may still use the old layer, so its
    // bits are gathered afresh. A collider in neither state only stores the layer.
    if (c->InWorld) {
        c->Tag.LayerBits = 1u << layer;
        s.ClearManifoldsOf(c->Object.get());
    } else if (c->ChildIndex >= 0) {
        s.RefreshLayerBits(*c->Body);
        s.ClearManifoldsOf(c->Body->Rigid.get());
    }
}

int PhysicsWorld::Layer(ColliderId id) const {
    const ColliderRecord* c = mState->Find(id);
    return c ? c->Layer : 0;
}

void PhysicsWorld::SetMaterial(ColliderId id, const PhysicsMaterialData& material) {
    PhysicsState& s = *mState;
    ColliderRecord* c = s.Find(id);
    if (c == nullptr) return;
    c->Material = material;
    // Here a non-finite value falls back to the default, not to the collider's previous material.
    c->Material.DynamicFriction = std::max(Finite(material.DynamicFriction, 0.6f), 0.0f);
    c->Material.StaticFriction = std::max(Finite(material.StaticFriction, 0.6f), 0.0f);
    c->Material.Bounciness = std::clamp(Finite(material.Bounciness, 0.0f), 0.0f, 1.0f);
    // Bullet's contact points carry friction and bounce already combined, so existing ones are
    // brought up to date on whichever object holds this collider.
    if (c->InWorld) {
        s.RecombineMaterials(c->Object.get());
    } else if (c->ChildIndex >= 0) {
        s.RecombineMaterials(c->Body->Rigid.get());
    }
}

PhysicsMaterialData PhysicsWorld::Material(ColliderId id) const {
    const ColliderRecord* c = mState->Find(id);
    return c ? c->Material : PhysicsMaterialData{};
}

void PhysicsWorld::SetShape(ColliderId id, const ShapeDesc& shape) {
    PhysicsState& s = *mState;
    ColliderRecord* c = s.Find(id);
    if (c == nullptr) return;
    s.RemoveColliderObject(*c);
    const bool wasChild = c->ChildIndex >= 0;
    // The old shape may still be a child of the body's compound until it is rebuilt.
    std::unique_ptr<btCollisionShape> oldShape = std::move(c->BtShape);
    // Bullet's triangle array refers to the vertex and index buffers without owning them, so all
    // of these are kept together until the function returns.
    std::unique_ptr<btTriangleIndexVertexArray> oldMesh = std::move(c->MeshArray);
    std::vector<btVector3> oldVertices = std::move(c->MeshVertices);
    std::vector<int> oldIndices = std::move(c->MeshIndices);
    c->Shape = shape;
    s.BuildShape(*c);
    if (wasChild) {
        s.RebuildBody(*c->Body);
    } else {
        s.Place(*c);
    }
}

void PhysicsWorld::SetColliderPose(ColliderId id, const glm::vec3& position, const glm::quat& rotation) {
    PhysicsState& s = *mState;
    ColliderRecord* c = s.Find(id);
    if (c == nullptr) return;
    c->Position = FiniteVec(position, c->Position);
    c->Rotation = FiniteQuat(rotation);
    if (c->InWorld) {
        // A stand-alone object can simply be moved. Its broad-phase box is refreshed at once, or
        // pairs and queries would still go by the old place.
        c->Object->setWorldTransform(s.ColliderWorld(*c));
        s.World->updateSingleAabb(c->Object.get());
    } else if (c->ChildIndex >= 0 && c->Body->DirectShape) {
        // The collider's shape is the body's own shape here, so there is no compound child to move
        // and the body is rebuilt.
        s.RebuildBody(*c->Body);
    } else if (c->ChildIndex >= 0) {
        BodyRecord& body = *c->Body;
        // Children are placed relative to the centre of mass, which is the compound's origin.
        // Without rotation, position (0, 1, 0), shape centre (1, 0, 0) and ComOffset (0, 0.5, 0)
        // give (1, 0.5, 0). ComOffset is used as it stands; this path does not work out a new
        // centre of mass.
        const glm::vec3 offset = c->Position + c->Rotation * c->Shape.Center - body.ComOffset;
        body.Compound->updateChildTransform(c->ChildIndex, btTransform(ToBt(c->Rotation), ToBt(offset)), true);
        if (body.InWorld) s.World->updateSingleAabb(body.Rigid.get());
    }
}

void PhysicsWorld::AttachCollider(ColliderId id, BodyId bodyId, const glm::vec3& position, const glm::quat& rotation) {
    PhysicsState& s = *mState;
    ColliderRecord* c = s.Find(id);
    if (c == nullptr) return;
    // An invalid body id is allowed: the collider then becomes static and the given pose is a
    // world pose.
    BodyRecord* body = s.Find(bodyId);
    s.EndContacts(c, nullptr);
    s.RemoveColliderObject(*c);
    if (BodyRecord* old = c->Body) {
        // Off the old body's list before that body is rebuilt, so the rebuild does not pick it up
        // again.
        std::erase(old->Colliders, c);
        if (c->ChildIndex >= 0) {
            // Keep the shape alive until the old compound is gone.
            std::unique_ptr<btCollisionShape> oldShape = std::move(c->BtShape);
            s.RebuildBody(*old);
        }
    }
    c->Body = body;
    c->ChildIndex = -1;
    c->Position = FiniteVec(position);
    c->Rotation = FiniteQuat(rotation);
    if (body != nullptr) body->Colliders.push_back(c);
    // The shape is built again because a mesh takes a different form on a body than on its own.
    s.BuildShape(*c);
    s.Place(*c);
}

BodyId PhysicsWorld::ColliderBody(ColliderId id) const {
    const ColliderRecord* c = mState->Find(id);
    return c && c->Body ? c->Body->Id : BodyId{};
}

uint64_t PhysicsWorld::ColliderUserData(ColliderId id) const {
    const ColliderRecord* c = mState->Find(id);
    return c ? c->UserData : 0;
}

Bounds PhysicsWorld::ColliderBounds(ColliderId id) const {
    const ColliderRecord* c = mState->Find(id);
    // A collider that is not in the simulation, such as a disabled one, gets zero bounds at the
    // origin.
    if (c == nullptr || !c->BtShape || (!c->InWorld && c->ChildIndex < 0)) return {};
    btVector3 lo, hi;
    // Worked out from the current pose instead of read from the broad phase, so a child gets its
    // own box and not that of the whole body.
    c->BtShape->getAabb(mState->ColliderWorld(*c), lo, hi);
    return {ToGlm(lo), ToGlm(hi)};
}

// ---- joints ---------------------------------------------------------------------------------

JointId PhysicsWorld::CreateCharacterJoint(const CharacterJointDesc& desc) {
    PhysicsState& s = *mState;
    BodyRecord* a = s.Find(desc.Body);
    BodyRecord* b = s.Find(desc.ConnectedBody);
    // A joint needs a valid first body and two different ends. A null second body is fine and
    // means the world.
    if (a == nullptr || a == b) return {};
    uint32_t slot = 0;
    JointRecord& j = Allocate(s.Joints, s.FreeJoints, slot);
    j.Id = {slot, j.Generation};
    j.Desc = desc;
    // The joint frame: x along the twist axis, y along the swing axis made square to it.
    glm::vec3 x = FiniteVec(desc.Axis, glm::vec3(1, 0, 0));
    x = glm::length(x) > 1e-6f ? glm::normalize(x) : glm::vec3(1, 0, 0);
    glm::vec3 y = FiniteVec(desc.SwingAxis, glm::vec3(0, 1, 0));
    // Removes the part of the swing axis that runs along x: with x = (1, 0, 0), a swing axis of
    // (1, 1, 0) becomes (0, 1, 0).
    y -= x * glm::dot(x, y);
    // When the two axes are parallel nothing is left to normalise, so a world axis stands in: y,
    // or x if the twist axis is itself close to y. A twist axis of (0, 1, 0) thus gets (1, 0, 0).
    if (glm::length(y) < 1e-6f) y = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) - x * x.y : glm::vec3(1, 0, 0) - x * x.x;
    y = glm::normalize(y);
    const glm::vec3 z = glm::cross(x, y);
    j.FramePosA = FiniteVec(desc.Anchor);
    j.FrameRotA = glm::quat_cast(glm::mat3(x, y, z));
    // B's frame: the same world frame, seen from B's object (or the world).
    const btTransform objectA = s.ObjectTransform(*a);
    const btTransform world = objectA * btTransform(ToBt(j.FrameRotA), ToBt(j.FramePosA));
    // Both frames describe the same place at creation, so the present relative pose becomes the
    // joint's zero angle.
    const btTransform inB = b != nullptr ? s.ObjectTransform(*b).inverse() * world : world;
    j.FramePosB = ToGlm(inB.getOrigin());
    j.FrameRotB = ToGlm(inB.getRotation());
    // Bullet measures joint frames from the centre of mass, so the offset is taken off here. The
    // record keeps the object-frame position, which stays true if the centre of mass moves.
    const btTransform frameA(ToBt(j.FrameRotA), ToBt(j.FramePosA - a->ComOffset));
    if (b != nullptr) {
        const btTransform frameB(ToBt(j.FrameRotB), ToBt(j.FramePosB - b->ComOffset));
        j.Constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->Rigid, *b->Rigid, frameA, frameB, RO_XYZ);
    } else {
        // Bullet's single-body form pins its body's frame (given second) to a world frame.
        j.Constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->Rigid, frameA, RO_XYZ);
    }
    constexpr float kToRadians = 0.0174532925f;
    const float low = Finite(desc.LowTwistLimit, -20.0f), high = Finite(desc.HighTwistLimit, 70.0f);
    // The first swing is the middle angle of the XYZ order, which Bullet can only resolve between
    // -90 and 90 degrees, so it stops just short of that. The sign of a swing limit is dropped, as
    // the range is symmetric.
    const float swing1 = std::clamp(std::abs(Finite(desc.Swing1Limit, 40.0f)), 0.0f, 89.0f);
    const float swing2 = std::clamp(std::abs(Finite(desc.Swing2Limit, 40.0f)), 0.0f, 179.0f);
    // Equal lower and upper limits lock an axis, so the two anchor points are held together.
    j.Constraint->setLinearLowerLimit(btVector3(0, 0, 0));
    j.Constraint->setLinearUpperLimit(btVector3(0, 0, 0));
    // Bullet treats a lower limit above the upper one as a free axis, so swapped twist limits are
    // put in order first. The defaults of -20 and 70 degrees become about -0.349 and 1.222
    // radians.
    j.Constraint->setAngularLowerLimit(btVector3(std::min(low, high) * kToRadians, -swing1 * kToRadians, -swing2 * kToRadians));
    j.Constraint->setAngularUpperLimit(btVector3(std::max(low, high) * kToRadians, swing1 * kToRadians, swing2 * kToRadians));
    s.World->addConstraint(j.Constraint.get(), !desc.EnableCollision);
    // Points the two bodies had before would otherwise linger unprocessed.
    if (b != nullptr && !desc.EnableCollision) {
        s.ClearManifoldsOf(a->Rigid.get());
    }
    // Both bodies list the joint, so destroying either one also destroys it.
    a->Joints.push_back(&j);
    if (b != nullptr) b->Joints.push_back(&j);
    ApplyJointIterations(s, j);
    return j.Id;
}

int PhysicsWorld::BodySolverIterations(BodyId id) const {
    const BodyRecord* b = mState->Find(id);
    return b != nullptr ? b->SolverIterations : 0;
}

void PhysicsWorld::SetBodySolverIterations(BodyId id, int iterations) {
    PhysicsState& s = *mState;
    BodyRecord* b = s.Find(id);
    if (b == nullptr) return;
    b->SolverIterations = std::clamp(iterations, 0, 255);
    // Each joint is worked out again from both its bodies, so a smaller count on the other body
    // still wins.
    for (JointRecord* joint : b->Joints) ApplyJointIterations(s, *joint);
}

void PhysicsWorld::DestroyJoint(JointId id) {
    PhysicsState& s = *mState;
    JointRecord* j = s.Find(id);
    if (j == nullptr) return;
    // Bullet's world holds a raw pointer to the constraint, so it is taken out before the
    // constraint is freed.
    s.World->removeConstraint(j->Constraint.get());
    if (BodyRecord* a = s.Find(j->Desc.Body)) std::erase(a->Joints, j);
    if (BodyRecord* b = s.Find(j->Desc.ConnectedBody)) std::erase(b->Joints, j);
    j->Constraint.reset();
    j->Live = false;
    ++j->Generation;
    s.FreeJoints.push_back(id.Slot);
}

bool PhysicsWorld::IsValid(JointId joint) const { return mState->Find(joint) != nullptr; }

int PhysicsWorld::JointSolverIterations(JointId id) const {
    const JointRecord* j = mState->Find(id);
    if (j == nullptr || !j->Constraint) return 0;
    // Bullet's -1 for no override is reported as 0, the same value that means the world's count on
    // a body.
    return std::max(j->Constraint->getOverrideNumSolverIterations(), 0);
}

} // namespace engine

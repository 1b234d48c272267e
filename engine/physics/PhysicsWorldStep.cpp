// PhysicsWorld's step: Bullet's gates and per-body limits, forces, and the contact bookkeeping
// that turns Bullet's manifolds into enter, stay and exit events.

#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Limits the points listed for a pair, not the impulse summed over them.
constexpr uint32_t kMaxPointsPerPair = 8;

const ObjectTag* TagOf(const btCollisionObject* object) {
    return static_cast<const ObjectTag*>(object->getUserPointer());
}

// This helper and the next read the tag unchecked, so a caller has to rule out null first, as
// PairWorthTracking does.
bool IsDynamic(const ObjectTag* tag) { return tag->Body != nullptr && !tag->Body->Kinematic; }
bool IsTriggerObject(const ObjectTag* tag) { return tag->Collider != nullptr && tag->Collider->IsTrigger; }

// Which object pairs can report anything: never two parts of one body or two static colliders;
// a pair without a moving (dynamic) body only when one side is a trigger.
bool PairWorthTracking(const ObjectTag* a, const ObjectTag* b) {
    // An object without a tag is unknown to these rules, so the pair is let through.
    if (a == nullptr || b == nullptr) return true;
    if (a->Body != nullptr && a->Body == b->Body) return false;
    if (a->Body == nullptr && b->Body == nullptr) return false;
    if (IsDynamic(a) || IsDynamic(b)) return true;
    // Neither side is dynamic by now, and at least one belongs to a kinematic body. A kinematic
    // door against a static wall is dropped, while the same door against a static trigger is kept.
    return IsTriggerObject(a) || IsTriggerObject(b);
}

// Gives the body only for the object that stands for it as a whole. An object tagged with a single
// collider yields null even if that collider has a body, so the per-body loops below skip it.
BodyRecord* BodyOf(const btCollisionObject* object) {
    const ObjectTag* tag = TagOf(object);
    return tag != nullptr && tag->Collider == nullptr ? tag->Body : nullptr;
}

} // namespace

// The earliest gate: a pair refused here gets no manifold and does not reach the dispatcher.
// Layers are left to PhysicsDispatcher::needsCollision, which is asked each time a cached pair is
// processed.
bool PhysicsPairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    return PairWorthTracking(TagOf(oa), TagOf(ob));
}

// Bullet's base check also drops pairs where both objects are inactive. Tagged pairs do not go
// through it, so contacts between sleeping bodies are still worked out.
bool PhysicsDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    const ObjectTag* ta = TagOf(a);
    const ObjectTag* tb = TagOf(b);
    if (ta == nullptr || tb == nullptr) return btCollisionDispatcher::needsCollision(a, b);
    if (!PairWorthTracking(ta, tb)) return false;
    // Each object keeps its own list of objects to ignore, so both have to be asked.
    if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) return false;
    // Works on whole objects: one colliding pair of layers is enough. CollectContacts checks the
    // layers of the two colliders themselves before it reports anything.
    return mLayers.AnyCollide(ta->LayerBits, tb->LayerBits);
}

// Decides whether the solver may push the pair apart, which is stricter than needsCollision. Two
// objects that cannot be pushed, or one without contact response, may still have a manifold for
// events.
bool PhysicsDispatcher::needsResponse(const btCollisionObject* a, const btCollisionObject* b) {
    if (!a->hasContactResponse() || !b->hasContactResponse()) return false;
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
    if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) return false;
    const ObjectTag* ta = TagOf(a);
    const ObjectTag* tb = TagOf(b);
    if (ta == nullptr || tb == nullptr) return true;
    return PairWorthTracking(ta, tb) && mLayers.AnyCollide(ta->LayerBits, tb->LayerBits);
}

void PhysicsDynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        if (BodyRecord* b = BodyOf(m_nonStaticRigidBodies[i])) b->PreSolveOrigin = b->Rigid->getWorldTransform().getOrigin();
    }
    btDiscreteDynamicsWorld::solveConstraints(info);
    // Bullet pushes overlapping bodies apart by moving them in the solver (split impulses); hold
    // that to each body's depenetration speed.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        BodyRecord* b = BodyOf(m_nonStaticRigidBodies[i]);
        if (b == nullptr || b->Kinematic) continue;
        btTransform t = b->Rigid->getWorldTransform();
        const btVector3 moved = t.getOrigin() - b->PreSolveOrigin;
        // Turns the speed limit into a distance for this step. At a speed of 3 and a step of 0.02
        // the limit is 0.06, so a push of 0.3 is scaled by 0.2 and keeps its direction. Only the
        // origin is changed; the solver's rotation stays.
        const float limit = b->MaxDepenetrationSpeed * info.m_timeStep;
        const float length = moved.length();
        if (length > limit && length > 0.0f) {
            t.setOrigin(b->PreSolveOrigin + moved * (limit / length));
            b->Rigid->setWorldTransform(t);
        }
    }
}

// The order matters: spin is capped and fast compounds get a shortened velocity before Bullet
// moves the bodies, the real velocity returns after the move, and frozen axes are set last so that
// nothing shifts them again.
void PhysicsDynamicsWorld::integrateTransforms(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        BodyRecord* b = BodyOf(m_nonStaticRigidBodies[i]);
        if (b == nullptr || b->Kinematic) continue;
        const btVector3 w = b->Rigid->getAngularVelocity();
        const float speed = w.length();
        // Scaling keeps the spin axis: a speed of 14 under a limit of 7 is halved.
        if (speed > b->MaxAngularSpeed && speed > 0.0f) b->Rigid->setAngularVelocity(w * (b->MaxAngularSpeed / speed));
        SweepCompound(*b, timeStep);
    }
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        BodyRecord* b = BodyOf(m_nonStaticRigidBodies[i]);
        if (b == nullptr || !b->SweptShort) continue;
        // The short velocity served only to move the body less. Leaving it in place would brake
        // the body before it had touched anything.
        b->Rigid->setLinearVelocity(b->SweptVelocity);
        b->SweptShort = false;
    }
    // Frozen coordinates hold exactly, whatever the solver and the swept motion did.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        BodyRecord* b = BodyOf(m_nonStaticRigidBodies[i]);
        if (b == nullptr || b->Kinematic) continue;
        const RigidbodyConstraints k = b->Constraints;
        const bool fx = HasFlag(k, RigidbodyConstraints::FreezePositionX);
        const bool fy = HasFlag(k, RigidbodyConstraints::FreezePositionY);
        const bool fz = HasFlag(k, RigidbodyConstraints::FreezePositionZ);
        if (!fx && !fy && !fz) continue;
        btTransform t = b->Rigid->getWorldTransform();
        // Bullet's transform sits at the centre of mass, while FrozenPosition is the object's own
        // origin, so the turned offset is taken off and put back. With an offset of (0, 1, 0) and
        // a quarter turn about z, com is (-1, 0, 0), and a frozen x of 5 places the transform at x
        // = 4.
        const btVector3 com = t.getBasis() * ToBt(b->ComOffset);
        btVector3 object = t.getOrigin() - com;
        if (fx) object.setX(b->FrozenPosition.x);
        if (fy) object.setY(b->FrozenPosition.y);
        if (fz) object.setZ(b->FrozenPosition.z);
        t.setOrigin(object + com);
        b->Rigid->setWorldTransform(t);
    }
}

namespace {

// The first solid collider a swept sphere meets, skipping the body itself and whatever it may
// not touch (layers, joints, triggers).
struct SweepAhead final : btCollisionWorld::ClosestConvexResultCallback {
    SweepAhead(btRigidBody& self, btDispatcher& dispatcher, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), mSelf(self), mDispatcher(dispatcher) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == &mSelf) return false;
        // needsResponse is asked as well, because needsCollision also passes pairs that exist only
        // to be reported, and a body must not stop short at those.
        return mDispatcher.needsCollision(&mSelf, other) && mDispatcher.needsResponse(&mSelf, other);
    }
    btRigidBody& mSelf;
    btDispatcher& mDispatcher;
};

} // namespace

// Bullet sweeps only bodies whose shape is convex; a compound body gets the same here: a sphere
// the size of its smallest part swept from its centre, and a step cut short at the first hit (by
// integrating a shortened velocity, the real one restored afterwards).
void PhysicsDynamicsWorld::SweepCompound(BodyRecord& b, btScalar timeStep) {
    if (!b.Continuous || b.DirectShape || b.Children.empty()) return;
    const btVector3 velocity = b.Rigid->getLinearVelocity();
    const btVector3 motion = velocity * timeStep;
    // A step this short is left to ordinary contacts. With MinHalfSize 0.25 and a step of 0.02, a
    // speed of 10 moves 0.2 and is not swept, while a speed of 30 moves 0.6 and is.
    if (motion.length() <= b.MinHalfSize) return;
    btSphereShape sphere(0.8f * b.MinHalfSize);
    const btTransform& from = b.Rigid->getWorldTransform();
    btTransform to = from;
    to.setOrigin(from.getOrigin() + motion);
    SweepAhead ahead(*b.Rigid, *getDispatcher(), from.getOrigin(), to.getOrigin());
    convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from.getOrigin()),
                    btTransform(btQuaternion::getIdentity(), to.getOrigin()), ahead, getDispatchInfo().m_allowedCcdPenetration);
    if (!ahead.hasHit() || ahead.m_closestHitFraction >= 1.0f) return;
    // With a hit at 0.3 of the way, a speed of 30 becomes 9 and the body moves 0.18 instead of
    // 0.6. The saved velocity and the flag tell integrateTransforms to restore it after the move.
    b.SweptVelocity = velocity;
    b.SweptShort = true;
    b.Rigid->setLinearVelocity(velocity * ahead.m_closestHitFraction);
}

// ---- contacts -------------------------------------------------------------------------------

void PhysicsState::PushEvent(ContactPhase phase, const PairState& pair, const std::vector<ContactPoint>& points) {
    // The points argument must be the buffer that pair.FirstPoint indexes: Points for a pair kept
    // from the last step, PointScratch for one just collected. Both collider records are read
    // here, so they must still exist.
    ContactEvent& e = Events.emplace_back();
    e.Phase = phase;
    e.IsTrigger = pair.IsTrigger;
    e.A = pair.A->Id;
    e.B = pair.B->Id;
    e.BodyA = pair.A->Body ? pair.A->Body->Id : BodyId{};
    e.BodyB = pair.B->Body ? pair.B->Body->Id : BodyId{};
    e.UserDataA = pair.A->UserData;
    e.UserDataB = pair.B->UserData;
    // Uses velocities saved before the solver changed them, so the event tells how fast the two
    // met. A collider without a body counts as still: A moving at 5 along x into it gives -5.
    const glm::vec3 va = pair.A->Body ? pair.A->Body->PreStepVelocity : glm::vec3(0.0f);
    const glm::vec3 vb = pair.B->Body ? pair.B->Body->PreStepVelocity : glm::vec3(0.0f);
    e.RelativeVelocity = vb - va;
    if (phase == ContactPhase::Exit) return;
    e.ImpulseOnA = pair.ImpulseOnA;
    // An index stays valid when EventPoints grows, unlike a pointer. With 6 points already stored,
    // a pair with 3 gets FirstPoint 6 and PointCount 3.
    e.FirstPoint = static_cast<uint32_t>(EventPoints.size());
    e.PointCount = pair.PointCount;
    for (uint32_t i = 0; i < pair.PointCount; ++i) EventPoints.push_back(points[pair.FirstPoint + i]);
}

// Ends the pairs of a collider, a body or both; a null argument matches nothing. It has to run
// while the records are alive, because the Exit event reads them and a pair left behind would keep
// pointing at them.
void PhysicsState::EndContacts(const ColliderRecord* collider, const BodyRecord* body) {
    bool any = false;
    for (PairState& pair : Pairs) {
        const bool involved = (collider != nullptr && (pair.A == collider || pair.B == collider)) ||
                              (body != nullptr && (pair.A->Body == body || pair.B->Body == body));
        if (!involved) continue;
        PushEvent(ContactPhase::Exit, pair, Points);
        // Marks the pair for removal after the loop, as erasing here would upset the iteration.
        // erase_if keeps the remaining order, which the merge in CollectContacts depends on.
        pair.A = nullptr;
        any = true;
    }
    if (any) std::erase_if(Pairs, [](const PairState& p) { return p.A == nullptr; });
}

// Works in three passes: it flattens Bullet's manifolds into Raw, groups the sorted points by
// collider pair, then compares the groups with those of the last step to raise events.
void PhysicsState::CollectContacts() {
    Raw.clear();
    const int manifolds = Dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = Dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // A manifold can still hold points from before its pair was switched off, so the gates are
        // asked again.
        if (!PairWorthTracking(TagOf(o0), TagOf(o1)) || !o0->checkCollideWith(o1)) continue;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            ColliderRecord* c0 = ColliderOfHit(o0, p.m_index0);
            ColliderRecord* c1 = ColliderOfHit(o1, p.m_index1);
            if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
            if (!Layers.Collides(c0->Layer, c1->Layer)) continue;
            const bool trigger = c0->IsTrigger || c1->IsTrigger;
            // Bullet keeps points a little apart; a trigger counts only real overlap.
            if (trigger && p.getDistance() > 0.0f) continue;
            // The older collider becomes A whichever way Bullet stored the pair, so the pair has
            // the same key at each step. Serials 9 and 4 are flipped to 4 and 9, and the normal is
            // turned with them, so it points from B toward A.
            const bool flip = c1->Serial < c0->Serial;
            RawContact& raw = Raw.emplace_back();
            raw.A = flip ? c1 : c0;
            raw.B = flip ? c0 : c1;
            raw.SerialA = raw.A->Serial;
            raw.SerialB = raw.B->Serial;
            // std::sort may reorder equal elements, so this running number serves as the last key
            // and keeps a pair's points in the order they were read.
            raw.Order = static_cast<uint32_t>(Raw.size());
            raw.IsTrigger = trigger;
            // Bullet's normal points from body 1 toward body 0.
            const glm::vec3 normal = ToGlm(p.m_normalWorldOnB) * (flip ? -1.0f : 1.0f);
            raw.Point.Point = 0.5f * (ToGlm(p.getPositionWorldOnA()) + ToGlm(p.getPositionWorldOnB()));
            raw.Point.Normal = normal;
            raw.Point.Separation = p.getDistance();
            raw.Impulse = trigger ? 0.0f : p.getAppliedImpulse();
        }
    }
    std::sort(Raw.begin(), Raw.end(), [](const RawContact& x, const RawContact& y) {
        if (x.SerialA != y.SerialA) return x.SerialA < y.SerialA;
        if (x.SerialB != y.SerialB) return x.SerialB < y.SerialB;
        return x.Order < y.Order;
    });
    PairScratch.clear();
    PointScratch.clear();
    for (const RawContact& raw : Raw) {
        if (PairScratch.empty() || PairScratch.back().SerialA != raw.SerialA || PairScratch.back().SerialB != raw.SerialB) {
            PairState& pair = PairScratch.emplace_back();
            pair.SerialA = raw.SerialA;
            pair.SerialB = raw.SerialB;
            pair.A = raw.A;
            pair.B = raw.B;
            pair.FirstPoint = static_cast<uint32_t>(PointScratch.size());
        }
        PairState& pair = PairScratch.back();
        pair.IsTrigger = pair.IsTrigger || raw.IsTrigger;
        // Summed before the limit on points applies: a pair with ten points counts ten impulses
        // and lists eight points. The normal points toward A, so the sum is the push on A.
        pair.ImpulseOnA += raw.Point.Normal * raw.Impulse;
        if (pair.PointCount < kMaxPointsPerPair) {
            PointScratch.push_back(raw.Point);
            ++pair.PointCount;
        }
    }
    // Both lists are sorted by pair: one merge walk finds what began, went on and ended.
    size_t i = 0, j = 0;
    // If the last step had pairs (1,2) and (1,5) and this one has (1,2) and (3,4), the walk raises
    // Stay, then Exit for (1,5), then Enter for (3,4). It needs PairState's ordering to agree with
    // the serial order used for Raw.
    while (i < Pairs.size() || j < PairScratch.size()) {
        if (j == PairScratch.size() || (i < Pairs.size() && Pairs[i] < PairScratch[j])) {
            PushEvent(ContactPhase::Exit, Pairs[i++], Points);
        } else if (i == Pairs.size() || PairScratch[j] < Pairs[i]) {
            PushEvent(ContactPhase::Enter, PairScratch[j++], PointScratch);
        } else {
            if (Pairs[i].IsTrigger != PairScratch[j].IsTrigger) {
                // A pair that turned from solid to trigger, or back, ends as the old kind and
                // begins as the new, so each Enter is matched by an Exit of its own kind.
                PushEvent(ContactPhase::Exit, Pairs[i], Points);
                PushEvent(ContactPhase::Enter, PairScratch[j], PointScratch);
            } else {
                PushEvent(ContactPhase::Stay, PairScratch[j], PointScratch);
            }
            ++i;
            ++j;
        }
    }
    // Both swaps belong together, as FirstPoint in each pair indexes Points. The old lists become
    // the next step's scratch and keep their capacity.
    Pairs.swap(PairScratch);
    Points.swap(PointScratch);
}

// ---- step -----------------------------------------------------------------------------------

void PhysicsWorld::Step(float seconds) {
    // A refused step changes nothing, so pending forces wait for the next valid one.
    if (!std::isfinite(seconds) || seconds <= 0.0f) return;
    PhysicsState& s = *mState;
    s.LastStep = seconds;
    for (auto& record : s.Bodies) {
        BodyRecord& b = *record;
        if (!b.Live || !b.InWorld) continue;
        btRigidBody& rigid = *b.Rigid;
        if (b.Kinematic) {
            b.PreStepVelocity = ToGlm(rigid.getLinearVelocity());
            // Forces queued on a kinematic body are dropped, so they cannot burst out later if it
            // becomes dynamic.
            b.PendingForce = b.PendingTorque = b.PendingVelocity = b.PendingAngularVelocity = glm::vec3(0.0f);
            continue;
        }
        // Drag first, then this step's forces (Bullet adds them in its solver): a constant force
        // F settles where F / m = drag x v, exactly.
        btVector3 v = rigid.getLinearVelocity() * std::max(0.0f, 1.0f - b.Drag * seconds);
        // The floor at 0 stops strong drag from reversing the motion: a drag of 60 over 0.02 would
        // give a factor of -0.2.
        btVector3 w = rigid.getAngularVelocity() * std::max(0.0f, 1.0f - b.AngularDrag * seconds);
        // Velocity is set directly here, so the body's per-axis factors have to be applied by hand
        // to keep locked axes still.
        v += ToBt(b.PendingVelocity) * rigid.getLinearFactor();
        w += ToBt(b.PendingAngularVelocity) * rigid.getAngularFactor();
        rigid.setLinearVelocity(v);
        rigid.setAngularVelocity(w);
        rigid.applyCentralForce(ToBt(b.PendingForce));
        rigid.applyTorque(ToBt(b.PendingTorque));
        b.PendingForce = b.PendingTorque = b.PendingVelocity = b.PendingAngularVelocity = glm::vec3(0.0f);
        // Saved after drag and velocity changes but before the pending force and the solver act;
        // PushEvent reads it for the relative velocity.
        b.PreStepVelocity = ToGlm(v);
    }
    // One step of exactly this length (Bullet's variable-step form, no interpolation).
    s.World->stepSimulation(seconds, 0, seconds);
    for (auto& record : s.Bodies) {
        if (record->Live && record->InWorld) s.SyncTriggerObjects(*record);
    }
    // Comes after stepSimulation, which refreshes the manifolds and fills in the impulses read
    // here.
    s.CollectContacts();
}

// Refers to the live list, which the next Step may grow and TakeEvents empties, so iterators into
// it should not be kept across those calls.
const std::vector<ContactEvent>& PhysicsWorld::Events() const { return mState->Events; }
const std::vector<ContactPoint>& PhysicsWorld::EventPoints() const { return mState->EventPoints; }

// Swaps the lists out without copying and leaves the caller's emptied buffers to be filled next.
// Step only appends, so the events of several steps build up until they are taken, and both lists
// must go together because each event indexes its points.
void PhysicsWorld::TakeEvents(std::vector<ContactEvent>& events, std::vector<ContactPoint>& points) {
    events.clear();
    points.clear();
    events.swap(mState->Events);
    points.swap(mState->EventPoints);
}

} // namespace engine

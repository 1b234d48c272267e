/*
 * Keeps the scene's bodies, colliders and joints matched with their records in the physics
 * backend. In a step, changes made to Transforms are pushed in, the backend advances, the new
 * poses are written back, and only then are contact events delivered to components. The synced
 * matrix, scale and layer kept on the components tell a change made by the game from one already
 * known here. Backend records carry packed object ids instead of pointers, so a lookup can fail
 * cleanly once a component is gone. Removing a body or collider also delivers the contacts this
 * ends.
 */
#include "engine/components/PhysicsScene.h"

#include "engine/components/CharacterJoint.h"
#include "engine/components/Collider.h"
#include "engine/components/Collision.h"
#include "engine/components/Rigidbody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

namespace {

// Further than this in one step, a kinematic body's Transform change is a placement, not a move.
constexpr float kKinematicTeleportDistance = 2.0f;

// Physics records carry the component's object id, so a contact finds its component again and
// can tell when it is gone.
uint64_t Pack(ObjectId id) { return static_cast<uint64_t>(id.Slot) << 32 | id.Generation; }
// Reverses Pack: slot 3 with generation 7 is stored as 0x0000000300000007, the slot in the upper
// 32 bits and the generation in the lower.
ObjectId Unpack(uint64_t data) { return {static_cast<uint32_t>(data >> 32), static_cast<uint32_t>(data & 0xFFFFFFFFu)}; }

// Counts ancestors, so a root has depth 0 and its direct child 1.
int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p != nullptr; p = p->Parent()) ++depth;
    return depth;
}

template <class Call>
void ForEachReceiver(GameObject& object, Call&& call) {
    if (!object.ActiveInHierarchy()) return;
    // Handlers may add components; those added now hear from the next step on.
    const size_t count = object.Components().size();
    // The limit is checked twice because handlers can change the list. With 3 components, one
    // added by a handler is not called in this pass; if one is removed instead, the loop stops at
    // 2 and does not read past the end.
    for (size_t i = 0; i < count && i < object.Components().size(); ++i) call(*object.Components()[i]);
}

} // namespace

PhysicsScene::PhysicsScene(World& world, PhysicsWorld& backend) : mWorld(world), mBackend(backend) {
    mBodies.reserve(256);
    mColliders.reserve(4096);
    mColliderScratch.reserve(64);
    mWriteOrder.reserve(256);
    mEvents.reserve(512);
    mPoints.reserve(2048);
    mFlipped.reserve(64);
}

// Components can outlive the scene, so their pointers back to it, and the links between bodies and
// colliders, are cleared. The backend records are left alone.
PhysicsScene::~PhysicsScene() {
    for (Rigidbody* body : mBodies) {
        body->mScene = nullptr;
        body->mColliders.clear();
    }
    for (Collider* collider : mColliders) {
        collider->mScene = nullptr;
        collider->mBody = nullptr;
    }
    for (CharacterJoint* joint : mJoints) joint->mScene = nullptr;
}

// The nearest body wins: the search starts at the collider's own object and climbs to the root.
// Bodies not registered in this scene are passed over, as is the one given as skip. Null means the
// collider is static.
Rigidbody* PhysicsScene::FindBodyFor(const Collider& collider, const Rigidbody* skip) const {
    for (const Transform* t = &collider.GetTransform(); t != nullptr; t = t->Parent()) {
        for (const auto& component : t->GetGameObject().Components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            if (body != nullptr && body != skip && body->mScene == this) return body;
        }
    }
    return nullptr;
}

// Gives the world pose for a static collider and otherwise the pose relative to its body. For a
// body at (10,0,0) turned 90 degrees about Y and a collider at (10,0,2), the offset (0,0,2) turned
// back becomes (-2,0,0). Scale is not divided out, so offsets stay in world units.
std::pair<glm::vec3, glm::quat> PhysicsScene::PoseFor(const Collider& collider, const Rigidbody* body) const {
    const Transform& t = collider.GetTransform();
    if (body == nullptr) return {t.Position(), t.Rotation()};
    if (&body->GetGameObject() == &collider.GetGameObject()) return {glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    const Transform& b = body->GetTransform();
    const glm::quat inverse = glm::inverse(b.Rotation());
    return {inverse * (t.Position() - b.Position()), inverse * t.Rotation()};
}

// ---- bodies ---------------------------------------------------------------------------------

void PhysicsScene::AddBody(Rigidbody& body) {
    // A body that already belongs to a scene is left as it is, so it cannot get a second record.
    if (body.mScene != nullptr) return;
    BodyDesc desc = body.Desc();
    desc.UserData = Pack(static_cast<Object&>(body).Id());
    body.mId = mBackend.CreateBody(desc);
    // Must be set before the colliders are looked at below, since FindBodyFor only accepts bodies
    // that belong to this scene.
    body.mScene = this;
    body.mColliders.clear();
    // The record was just made from the current state, so this matrix is the baseline; without it
    // the next step would take the starting pose for a move.
    body.mSyncedMatrix = body.GetTransform().LocalToWorldMatrix();
    body.mMoved = false;
    mBodies.push_back(&body);
    // Colliders below it that were static or rode on a body further up now ride on it.
    mColliderScratch.clear();
    body.GetGameObject().GetComponentsInChildren<Collider>(mColliderScratch, false);
    for (Collider* c : mColliderScratch) {
        // A collider changes over only if this body is now the nearest one above it. One that sits
        // under another simulated body further down stays with that body.
        if (c->mScene == this && c->mBody != &body && FindBodyFor(*c, nullptr) == &body) Reattach(*c, &body);
    }
}

void PhysicsScene::RemoveBody(Rigidbody& body) {
    if (body.mScene != this) return;
    // Cleared first, so that FindBodyFor no longer finds this body while its colliders look for a
    // new one.
    body.mScene = nullptr;
    std::vector<Collider*> colliders;
    // Reattach erases from the old body's list, so the loop walks a list of its own and the body's
    // is already empty.
    colliders.swap(body.mColliders);
    // Done while the body's record still exists: the colliders pass to the next simulated body
    // above, or become static, before that record is destroyed.
    for (Collider* c : colliders) Reattach(*c, FindBodyFor(*c, &body));
    // The list keeps its room for when the body wakes again (a pooled object handed out).
    colliders.clear();
    if (body.mColliders.empty()) body.mColliders.swap(colliders);
    // Joints on this body go with it; they are made again if it comes back.
    mBackend.DestroyBody(body.mId);
    for (CharacterJoint* joint : mJoints) {
        // An emptied id marks the joint as waiting, and Step tries such joints again.
        if (joint->mId.IsValid() && !mBackend.IsValid(joint->mId)) joint->mId = {};
    }
    body.mId = {};
    std::erase(mBodies, &body);
    // Comes last, so that handlers run once the body is out of the lists.
    DispatchContacts();
}

void PhysicsScene::SyncBodyFromTransform(Rigidbody& body) {
    if (body.mScene != this) return;
    const Transform& t = body.GetTransform();
    const glm::mat4& m = t.LocalToWorldMatrix();
    // WriteBack stores the matrix it produced, so a pose that came from the simulation does not
    // count as a change here. Only a Transform altered since then gets past this line.
    if (m == body.mSyncedMatrix) return;
    body.mSyncedMatrix = m;
    // Kinematic bodies are moved (and push what they meet) unless the jump is too far to be
    // motion (an object placed somewhere else); dynamic ones are teleported.
    const glm::vec3 position = t.Position();
    // Measured from where the simulation has the body, not from the last synced Transform. A
    // kinematic body 1.5 units away is moved, one exactly 2 away still is, and one 3 away is
    // placed.
    const bool jump = glm::length(position - mBackend.BodyPosition(body.mId)) > kKinematicTeleportDistance;
    if (body.mIsKinematic && !jump) {
        mBackend.MoveKinematic(body.mId, position, t.Rotation());
    } else {
        mBackend.SetBodyPose(body.mId, position, t.Rotation());
    }
}

// ---- colliders ------------------------------------------------------------------------------

void PhysicsScene::AddCollider(Collider& collider) {
    // Does nothing for a collider that is already in a scene, which keeps it from being listed
    // twice.
    if (collider.mScene != nullptr) return;
    Rigidbody* body = FindBodyFor(collider, nullptr);
    const Transform& t = collider.GetTransform();
    ColliderDesc desc;
    // Scale is built into the shape, so the value used is remembered and SyncCollider can tell
    // when the shape needs rebuilding.
    collider.mSyncedScale = t.LossyScale();
    desc.Shape = collider.BuildShape(collider.mSyncedScale);
    // An empty body id makes the collider static, and the pose below is then in world space; with
    // a body it is relative to that body.
    desc.Body = body != nullptr ? body->mId : BodyId{};
    const auto [position, rotation] = PoseFor(collider, body);
    desc.Position = position;
    desc.Rotation = rotation;
    desc.IsTrigger = collider.mIsTrigger;
    desc.Layer = collider.GetGameObject().Layer();
    desc.Material = collider.mMaterial.ToData();
    desc.UserData = Pack(static_cast<Object&>(collider).Id());
    collider.mId = mBackend.CreateCollider(desc);
    collider.mScene = this;
    collider.mBody = body;
    collider.mLocalPosition = position;
    collider.mLocalRotation = rotation;
    collider.mSyncedMatrix = t.LocalToWorldMatrix();
    collider.mSyncedLayer = desc.Layer;
    if (body != nullptr) body->mColliders.push_back(&collider);
    mColliders.push_back(&collider);
}

void PhysicsScene::RemoveCollider(Collider& collider) {
    if (collider.mScene != this) return;
    mBackend.DestroyCollider(collider.mId);
    // The body's list holds plain pointers, so the collider has to leave it before the link is
    // cleared.
    if (collider.mBody != nullptr) std::erase(collider.mBody->mColliders, &collider);
    std::erase(mColliders, &collider);
    collider.mScene = nullptr;
    collider.mBody = nullptr;
    collider.mId = {};
    // By now the collider has no body link, which is why Deliver can also find the body through
    // the ids in the event.
    DispatchContacts();
}

void PhysicsScene::Reattach(Collider& collider, Rigidbody* body) {
    // The collider leaves one list and joins another only when its body really changes.
    // Reattaching to the same body just refreshes the pose and adds no duplicate entry.
    if (collider.mBody != nullptr && collider.mBody != body) std::erase(collider.mBody->mColliders, &collider);
    const auto [position, rotation] = PoseFor(collider, body);
    mBackend.AttachCollider(collider.mId, body != nullptr ? body->mId : BodyId{}, position, rotation);
    if (body != nullptr && collider.mBody != body) body->mColliders.push_back(&collider);
    collider.mBody = body;
    collider.mLocalPosition = position;
    collider.mLocalRotation = rotation;
}

void PhysicsScene::RefreshShape(Collider& collider) {
    if (collider.mScene != this) return;
    collider.mSyncedScale = collider.GetTransform().LossyScale();
    mBackend.SetShape(collider.mId, collider.BuildShape(collider.mSyncedScale));
}

void PhysicsScene::SyncCollider(Collider& collider) {
    const GameObject& object = collider.GetGameObject();
    // Checked ahead of the matrix test because a layer change leaves the matrix untouched and
    // would be lost behind the early return.
    if (object.Layer() != collider.mSyncedLayer) {
        collider.mSyncedLayer = object.Layer();
        mBackend.SetLayer(collider.mId, collider.mSyncedLayer);
    }
    const Transform& t = collider.GetTransform();
    const glm::mat4& m = t.LocalToWorldMatrix();
    if (m == collider.mSyncedMatrix) return;
    collider.mSyncedMatrix = m;
    const glm::vec3 scale = t.LossyScale();
    // Checked before the return for colliders on their body's own object: their relative pose is
    // fixed, but a new scale still needs a new shape.
    if (scale != collider.mSyncedScale) RefreshShape(collider);
    Rigidbody* body = collider.mBody;
    if (body != nullptr && &body->GetGameObject() == &object) return; // moves with its body
    const auto [position, rotation] = PoseFor(collider, body);
    // A collider on a child object gets a new world matrix whenever its body moves, yet its pose
    // relative to the body stays the same. Comparing that pose avoids sending the backend an
    // update that changes nothing.
    if (position == collider.mLocalPosition && rotation == collider.mLocalRotation) return;
    collider.mLocalPosition = position;
    collider.mLocalRotation = rotation;
    mBackend.SetColliderPose(collider.mId, position, rotation);
}

// ---- joints ---------------------------------------------------------------------------------

void PhysicsScene::AddJoint(CharacterJoint& joint) {
    if (joint.mScene != nullptr) return;
    joint.mScene = this;
    joint.mId = {};
    mJoints.push_back(&joint);
    // This may leave the joint without a record, if a body it needs is not simulated yet. It stays
    // in the list, and Step tries again.
    TryMakeJoint(joint);
}

void PhysicsScene::RemoveJoint(CharacterJoint& joint) {
    if (joint.mScene != this) return;
    mBackend.DestroyJoint(joint.mId);
    joint.mId = {};
    joint.mScene = nullptr;
    std::erase(mJoints, &joint);
}

void PhysicsScene::TryMakeJoint(CharacterJoint& joint) {
    Rigidbody* own = joint.GetGameObject().GetComponent<Rigidbody>();
    // Both ends need records in this scene, whatever order the components were enabled in.
    // Returning leaves the id as it was, so the joint keeps waiting.
    if (own == nullptr || own->mScene != this) return;
    Rigidbody* connected = joint.ConnectedBody.Get();
    // A connection that is set but not simulated yet waits; one to a body that is gone pins to the world.
    if (connected != nullptr && connected->mScene != this) return;
    CharacterJointDesc desc;
    desc.Body = own->mId;
    desc.ConnectedBody = connected != nullptr ? connected->mId : BodyId{};
    // The anchor is scaled per axis to match the object's size in the world: (0, 0.5, 0) on an
    // object scaled by 2 becomes (0, 1, 0).
    desc.Anchor = joint.Anchor * joint.GetTransform().LossyScale();
    desc.Axis = joint.Axis;
    desc.SwingAxis = joint.SwingAxis;
    desc.LowTwistLimit = joint.LowTwistLimit;
    desc.HighTwistLimit = joint.HighTwistLimit;
    desc.Swing1Limit = joint.Swing1Limit;
    desc.Swing2Limit = joint.Swing2Limit;
    desc.EnableCollision = joint.EnableCollision;
    joint.mId = mBackend.CreateCharacterJoint(desc);
}

// ---- step -----------------------------------------------------------------------------------

void PhysicsScene::Step(float seconds) {
    // Bodies are brought up to date before joints are made, so a new joint is built on the poses
    // the objects have now.
    for (Rigidbody* body : mBodies) SyncBodyFromTransform(*body);
    for (Collider* collider : mColliders) SyncCollider(*collider);
    for (CharacterJoint* joint : mJoints) {
        // Catches both joints still waiting for a body and joints whose record went away with one.
        if (!mBackend.IsValid(joint->mId)) TryMakeJoint(*joint);
    }
    mBackend.Step(seconds);
    WriteBack();
    // Handlers run after the poses are written, so they see Transforms as of this step. They may
    // also add or remove components, which must not happen while the lists above are being walked.
    DispatchContacts();
}

void PhysicsScene::WriteBack() {
    // Parents first, so a body under another simulated body ends where its own simulation put it.
    mWriteOrder.clear();
    for (size_t i = 0; i < mBodies.size(); ++i) {
        const Rigidbody& body = *mBodies[i];
        // A kinematic body follows its Transform, so there is normally nothing to write; mMoved
        // marks the exception. One left out here but carried along by a parent is picked up by the
        // next step's sync.
        if (!body.mIsKinematic || body.mMoved) mWriteOrder.emplace_back(Depth(body.GetTransform()), i);
    }
    // Pairs sort by depth, then by place in the body list, so the order is fixed. Depths 2, 0, 1
    // for bodies 0, 1, 2 give the order 1, 2, 0.
    std::sort(mWriteOrder.begin(), mWriteOrder.end());
    for (const auto& [depth, index] : mWriteOrder) {
        Rigidbody& body = *mBodies[index];
        Transform& t = body.GetTransform();
        t.SetPositionAndRotation(mBackend.BodyPosition(body.mId), mBackend.BodyRotation(body.mId));
        // Read back after the write, so that the next sync compares against exactly what the
        // Transform reports.
        body.mSyncedMatrix = t.LocalToWorldMatrix();
        body.mMoved = false;
    }
}

// ---- contacts -------------------------------------------------------------------------------

Collider* PhysicsScene::ColliderFromUserData(uint64_t data) const {
    // Raw resolution on purpose: a collider destroyed this frame still hears its exits.
    return dynamic_cast<Collider*>(mWorld.Resolve(Unpack(data)));
}

// Null if the backend no longer knows the id or the component cannot be resolved; the queries in
// Physics skip such hits.
Collider* PhysicsScene::ColliderOf(ColliderId id) const {
    if (!mBackend.IsValid(id)) return nullptr;
    return ColliderFromUserData(mBackend.ColliderUserData(id));
}

Rigidbody* PhysicsScene::BodyOf(BodyId id) const {
    if (!mBackend.IsValid(id)) return nullptr;
    return dynamic_cast<Rigidbody*>(mWorld.Resolve(Unpack(mBackend.BodyUserData(id))));
}

void PhysicsScene::DispatchContacts() {
    // A handler that disables a collider gets back here through RemoveCollider. Returning at once
    // keeps the event list being walked from being overwritten; the outer call collects the new
    // events in its next round.
    if (mDispatching) return;
    mDispatching = true;
    // Handlers may end more contacts (disabling, destroying); those are delivered in the next round.
    for (int round = 0; round < 16; ++round) {
        // Refills both lists, so contact points from the previous round are gone. The limit of 16
        // rounds keeps handlers that go on causing events from holding up the frame forever.
        mBackend.TakeEvents(mEvents, mPoints);
        if (mEvents.empty()) break;
        for (const ContactEvent& event : mEvents) {
            Collider* a = ColliderFromUserData(event.UserDataA);
            Collider* b = ColliderFromUserData(event.UserDataB);
            // Both colliders must still resolve; if one does not, neither side is told.
            if (a == nullptr || b == nullptr) continue;
            Deliver(*a, *b, event, true);
            Deliver(*b, *a, event, false);
        }
    }
    mDispatching = false;
}

void PhysicsScene::Deliver(Collider& receiver, Collider& other, const ContactEvent& event, bool receiverIsA) {
    GameObject& object = receiver.GetGameObject();
    // A collider that just left the simulation no longer knows its body; the event still does.
    Rigidbody* receiverBody = receiver.mBody != nullptr ? receiver.mBody : BodyOf(receiverIsA ? event.BodyA : event.BodyB);
    Rigidbody* otherBody = other.mBody != nullptr ? other.mBody : BodyOf(receiverIsA ? event.BodyB : event.BodyA);
    GameObject* bodyObject = receiverBody != nullptr ? &receiverBody->GetGameObject() : nullptr;
    // When the body sits on the collider's own object, that object is dropped here so its
    // components are not called twice.
    if (bodyObject == &object) bodyObject = nullptr;
    if (event.IsTrigger) {
        auto call = [&](Component& c) {
            switch (event.Phase) {
            case ContactPhase::Enter: c.OnTriggerEnter(other); break;
            case ContactPhase::Stay: c.OnTriggerStay(other); break;
            case ContactPhase::Exit: c.OnTriggerExit(other); break;
            }
        };
        ForEachReceiver(object, call);
        if (bodyObject != nullptr) ForEachReceiver(*bodyObject, call);
        return;
    }
    Collision collision;
    collision.OtherCollider = &other;
    collision.OtherObject = &other.GetGameObject();
    collision.OtherBody = otherBody;
    collision.OtherBodyObject = otherBody != nullptr ? &otherBody->GetGameObject() : nullptr;
    const ContactPoint* first = mPoints.data() + event.FirstPoint;
    if (receiverIsA) {
        // This span looks straight into the shared point list, and the flipped one below into a
        // buffer reused by later deliveries. A handler that wants to keep contacts must copy them.
        collision.Contacts = std::span<const ContactPoint>(first, event.PointCount);
    } else {
        // Normals are stored toward A; the other side sees them turned round.
        mFlipped.assign(first, first + event.PointCount);
        for (ContactPoint& p : mFlipped) p.Normal = -p.Normal;
        collision.Contacts = std::span<const ContactPoint>(mFlipped.data(), mFlipped.size());
    }
    // The two sides get opposite signs. An ImpulseOnA of (0,5,0) reaches A as (0,-5,0) and B as
    // (0,5,0), while the relative velocity is passed to A unchanged and to B negated.
    collision.Impulse = receiverIsA ? -event.ImpulseOnA : event.ImpulseOnA;
    collision.RelativeVelocity = receiverIsA ? event.RelativeVelocity : -event.RelativeVelocity;
    auto call = [&](Component& c) {
        switch (event.Phase) {
        case ContactPhase::Enter: c.OnCollisionEnter(collision); break;
        case ContactPhase::Stay: c.OnCollisionStay(collision); break;
        case ContactPhase::Exit: c.OnCollisionExit(collision); break;
        }
    };
    // The collider's own object hears first, then the object of the body it rides on, so a script
    // beside the Rigidbody also learns of contacts on child colliders.
    ForEachReceiver(object, call);
    if (bodyObject != nullptr) ForEachReceiver(*bodyObject, call);
}

} // namespace engine

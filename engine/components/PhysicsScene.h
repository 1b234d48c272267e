#pragma once

#include "engine/physics/ContactEvent.h"
#include "engine/physics/PhysicsIds.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class CharacterJoint;
class Collider;
class PhysicsWorld;
class Rigidbody;
class World;

// The bridge between the scene's physics components and the physics world, owned by Physics:
// registers bodies, colliders and joints as they enable, keeps them in step with their Transforms
// (game code moving an object moves its body), writes simulated poses back after each step, and
// hands the step's contacts to the components of the objects involved.
class PhysicsScene {
public:
    PhysicsScene(World& world, PhysicsWorld& backend);
    // Components still registered let go of it (a world torn down after its physics).
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    PhysicsWorld& Backend() const { return mBackend; }

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    // Also tells both sides of its contacts at once (exit events).
    void RemoveCollider(Collider& collider);
    void RefreshShape(Collider& collider);
    void AddJoint(CharacterJoint& joint);
    void RemoveJoint(CharacterJoint& joint);
    // Pushes a moved Transform into the body now (otherwise done before each step).
    void SyncBodyFromTransform(Rigidbody& body);

    // One fixed step: Transforms in, simulate, poses out, contacts to the components.
    void Step(float seconds);
    // Delivers the contact events waiting in the physics world; safe to call from a handler
    // (the outer delivery picks them up).
    void DispatchContacts();

    // The component behind a physics id, or nullptr once it is gone.
    Collider* ColliderOf(ColliderId id) const;
    Rigidbody* BodyOf(BodyId id) const;

    // Every collider in the simulation, in the order they entered it.
    const std::vector<Collider*>& Colliders() const { return mColliders; }
    int BodyCount() const { return static_cast<int>(mBodies.size()); }
    int ColliderCount() const { return static_cast<int>(mColliders.size()); }

private:
    Rigidbody* FindBodyFor(const Collider& collider, const Rigidbody* skip) const;
    // The collider's pose relative to its body's object (or the world with no body).
    std::pair<glm::vec3, glm::quat> PoseFor(const Collider& collider, const Rigidbody* body) const;
    void Reattach(Collider& collider, Rigidbody* body);
    void SyncCollider(Collider& collider);
    void TryMakeJoint(CharacterJoint& joint);
    void WriteBack();
    void Deliver(Collider& receiver, Collider& other, const ContactEvent& event, bool receiverIsA);
    Collider* ColliderFromUserData(uint64_t data) const;

    World& mWorld;
    PhysicsWorld& mBackend;
    std::vector<Rigidbody*> mBodies;
    std::vector<Collider*> mColliders;
    std::vector<CharacterJoint*> mJoints;
    std::vector<Collider*> mColliderScratch;
    std::vector<std::pair<int, size_t>> mWriteOrder;
    std::vector<ContactEvent> mEvents;
    std::vector<ContactPoint> mPoints;
    std::vector<ContactPoint> mFlipped;
    bool mDispatching = false;
};

} // namespace engine

#pragma once

#include "engine/physics/ContactEvent.h"

#include <glm/glm.hpp>

#include <span>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a component's OnCollisionEnter/Stay/Exit receives, seen from the receiving collider. Valid
// for the call only.
//   Contacts: points with normals pointing from the other collider toward the receiver (none on exit).
//   Impulse: the total contact impulse of the step, as the receiver pushed the other collider's
//            body (so it points away from the receiver; zero when nothing was pushed).
//   RelativeVelocity: the other body's velocity minus the receiver's, before the step.
struct Collision {
    Collider* OtherCollider = nullptr;
    GameObject* OtherObject = nullptr;       // the other collider's object
    Rigidbody* OtherBody = nullptr;          // the body the other collider rides on, if any
    GameObject* OtherBodyObject = nullptr;   // that body's object, else nullptr
    std::span<const ContactPoint> Contacts;
    glm::vec3 Impulse{0.0f};
    glm::vec3 RelativeVelocity{0.0f};

    // The other body's object when it has one, else the other collider's.
    GameObject& Other() const { return OtherBodyObject != nullptr ? *OtherBodyObject : *OtherObject; }
};

} // namespace engine

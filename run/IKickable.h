#pragma once

namespace engine {
class Rigidbody;
}

// A prop the runner kicks away on contact. Found on the object of the touched collider's body.
class IKickable {
public:
    virtual ~IKickable() = default;
    // A kicked prop knocks out what it flies into.
    virtual void SetLethal(bool lethal) = 0;
    virtual void PlayerKick(engine::Rigidbody& runnerBody, bool powerupActive) = 0;
};

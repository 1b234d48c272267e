/*
 * Hands a joint to the physics scene on enable and takes it back on disable; the fields are plain
 * data, with no setter to pass on later changes. Without a Physics service, enabling does nothing.
 */
#include "engine/components/CharacterJoint.h"

#include "engine/components/Physics.h"
#include "engine/components/PhysicsScene.h"
#include "engine/components/Rigidbody.h"
#include "engine/scene/World.h"

namespace engine {

void CharacterJoint::DeclareFields(FieldSet<CharacterJoint>& fields) {
    fields.Add("connectedBody", &CharacterJoint::ConnectedBody)
        .Add("anchor", &CharacterJoint::Anchor)
        .Add("axis", &CharacterJoint::Axis)
        .Add("swingAxis", &CharacterJoint::SwingAxis)
        .Add("lowTwistLimit", &CharacterJoint::LowTwistLimit)
        .Add("highTwistLimit", &CharacterJoint::HighTwistLimit)
        .Add("swing1Limit", &CharacterJoint::Swing1Limit)
        .Add("swing2Limit", &CharacterJoint::Swing2Limit)
        .Add("enableCollision", &CharacterJoint::EnableCollision);
}

void CharacterJoint::OnEnable() {
    if (Physics* physics = GetWorld().Service<Physics>()) physics->Scene().AddJoint(*this);
}

void CharacterJoint::OnDisable() {
    // mScene is private and not assigned by this class, only reachable by its friend PhysicsScene.
    // A joint with no scene has nothing to remove.
    if (mScene != nullptr) mScene->RemoveJoint(*this);
}

} // namespace engine

#include "run/AutoConnectJoint.h"

#include "engine/components/CharacterJoint.h"
#include "engine/components/Rigidbody.h"
#include "engine/scene/GameObject.h"

void AutoConnectJoint::Awake() {
    auto* joint = GetComponent<engine::CharacterJoint>();
    engine::Transform* parent = GetTransform().Parent();
    if (joint == nullptr || parent == nullptr) return;
    joint->ConnectedBody.Reset(parent->GetGameObject().GetComponent<engine::Rigidbody>());
    // The joint reads its bodies when it is enabled: one enabled before this ran starts again.
    if (joint->IsActiveAndEnabled()) {
        joint->SetEnabled(false);
        joint->SetEnabled(true);
    }
}

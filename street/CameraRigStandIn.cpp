/*
 * Offers itself as the current camera rig only if none is registered when it wakes, and copies the
 * target's z in LateUpdate, leaving x and y alone.
 */
#include "street/CameraRigStandIn.h"

#include "engine/scene/GameObject.h"

void CameraRigStandIn::DeclareFields(engine::FieldSet<CameraRigStandIn>& fields) {
    fields.Add("target", &CameraRigStandIn::target).Add("offsetZ", &CameraRigStandIn::offsetZ);
}

void CameraRigStandIn::Awake() {
    if (ICameraRig::current == nullptr) ICameraRig::current = this;
}

void CameraRigStandIn::OnDestroy() {
    // Another rig may hold the slot, so only its own entry is cleared.
    if (ICameraRig::current == this) ICameraRig::current = nullptr;
}

void CameraRigStandIn::LateUpdate() {
    if (const engine::GameObject* followed = target.Get()) {
        glm::vec3 position = GetTransform().Position();
        position.z = followed->GetTransform().Position().z + offsetZ;
        GetTransform().SetPosition(position);
    }
}

float CameraRigStandIn::CameraRigZ() const { return GetTransform().Position().z; }

/*
 * Publishes itself as the current room culling service while enabled, and judges objects by their
 * z distance from the camera rig. The rig is resolved lazily, with this object's own z as the
 * fallback.
 */
#include "run/RoomCullingStandIn.h"

#include "engine/assets/FieldSet.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

void RoomCullingStandIn::DeclareFields(engine::FieldSet<RoomCullingStandIn>& fields) {
    fields.Add("drawDistanceBack", &RoomCullingStandIn::drawDistanceBack).Add("cameraRig", &RoomCullingStandIn::cameraRig);
}

void RoomCullingStandIn::OnEnable() { IRoomCulling::current = this; }

void RoomCullingStandIn::OnDisable() {
    // Another instance may have taken over since; its registration must survive.
    if (IRoomCulling::current == this) IRoomCulling::current = nullptr;
}

float RoomCullingStandIn::CameraRigZ() const {
    // The camera may come later in the scene than this object: look it up on first need.
    if (!cameraRig && !mLookedUp) {
        // Set before the search so that a failed one is not repeated on every query.
        mLookedUp = true;
        cameraRig.Reset(GetWorld().FindWithTag("MainCamera"));
    }
    const engine::GameObject* rig = cameraRig.Get();
    return rig != nullptr ? rig->GetTransform().Position().z : GetTransform().Position().z;
}

bool RoomCullingStandIn::IsObjectCulled(const engine::Transform& transform) const {
    const float z = transform.Position().z;
    const float rig = CameraRigZ();
    // With the rig at z = 100, objects from 97 to 180 stay.
    return z < rig - kCulledBehind || z > rig + kCulledAhead;
}

/*
 * Lets a prop's rigid bodies be put away and brought back: Init records their local pose and
 * kinematic flag, Sleep stops and hides them, WakeUp restores them. Init must come first, since
 * the other two work from its records.
 */
#include "street/SidewalkProp.h"

#include "engine/components/Rigidbody.h"
#include "engine/scene/GameObject.h"

void SidewalkProp::Init() {
    intialRotation = GetTransform().LocalEulerAngles();
    bodies.clear();
    std::vector<engine::Rigidbody*> found;
    GetGameObject().GetComponentsInChildren<engine::Rigidbody>(found, true);
    for (engine::Rigidbody* body : found) {
        RigidBodyData data;
        data.position = body->GetTransform().LocalPosition();
        data.rotation = body->GetTransform().LocalRotation();
        data.isKinematic = body->IsKinematic();
        data.body.Reset(body);
        bodies.push_back(data);
    }
}

void SidewalkProp::Sleep(bool flip) {
    for (RigidBodyData& data : bodies) {
        engine::Rigidbody* body = data.body.Get();
        if (body == nullptr) continue;
        // Velocities are zeroed here because WakeUp restores only pose and kinematic flag.
        if (!body->IsKinematic()) {
            body->SetVelocity(glm::vec3(0.0f));
            body->SetAngularVelocity(glm::vec3(0.0f));
        }
        body->GetGameObject().SetActive(false);
    }
    // Starting from the recorded angles keeps repeated flips from adding up: 90 gives -90 each
    // time.
    glm::vec3 rotation = intialRotation;
    if (flip) rotation.y = -rotation.y;
    GetTransform().SetLocalEulerAngles(rotation);
}

void SidewalkProp::WakeUp() {
    for (RigidBodyData& data : bodies) {
        engine::Rigidbody* body = data.body.Get();
        if (body == nullptr) continue;
        engine::Transform& transform = body->GetTransform();
        // After Sleep the body is still inactive here, so it reappears already in place.
        transform.SetLocalPosition(data.position);
        transform.SetLocalRotation(data.rotation);
        body->SetIsKinematic(data.isKinematic);
        body->GetGameObject().SetActive(true);
    }
}

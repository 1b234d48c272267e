/*
 * Keeps an object placed relative to a target, which it reads afresh each frame, and destroys its
 * own object once a target it had at the start is gone.
 */
#include "run/RotateAroundObject.h"

#include "engine/assets/FieldSet.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

void RotateAroundObject::DeclareFields(engine::FieldSet<RotateAroundObject>& fields) {
    fields.Add("rotateAroundObject", &RotateAroundObject::rotateAroundObject)
        .Add("axis", &RotateAroundObject::axis)
        .Add("angularSpeed", &RotateAroundObject::angularSpeed)
        .Add("offset", &RotateAroundObject::offset);
}

void RotateAroundObject::Start() {
    // Tells a target that was lost from one that was never set: without one at the start, Update
    // just does nothing.
    mHadTarget = rotateAroundObject.Exists();
    GetTransform().SetParent(nullptr, true);
}

void RotateAroundObject::Update() {
    engine::GameObject* target = rotateAroundObject.Get();
    if (target == nullptr) {
        // Detached, it would outlive the room its target came with.
        if (mHadTarget) GetWorld().Destroy(GetGameObject());
        return;
    }
    const glm::vec3 centre = target->GetTransform().Position();
    engine::Transform& transform = GetTransform();
    transform.SetPosition(centre + offset);
    // A frame of 1/30 s counts as two reference frames, so angularSpeed 3 turns about 6 degrees.
    transform.RotateAround(centre, axis, angularSpeed * (GetTime().deltaTime() / kReferenceFrameSeconds));
}

/*
 * Applies a constant turn rate to a chosen object or to its own, choosing again every frame.
 */
#include "run/RotateObject.h"

#include "engine/assets/FieldSet.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

void RotateObject::DeclareFields(engine::FieldSet<RotateObject>& fields) {
    fields.Add("speedX", &RotateObject::speedX)
        .Add("speedY", &RotateObject::speedY)
        .Add("speedZ", &RotateObject::speedZ)
        .Add("gameobject", &RotateObject::gameobject);
}

void RotateObject::Update() {
    engine::GameObject* target = gameobject.Get();
    engine::Transform& transform = target != nullptr ? target->GetTransform() : GetTransform();
    const float dt = GetWorld().GetTime().deltaTime();
    // Scaling by dt keeps the rate independent of frame rate: speedY 90 over 0.02 s turns 1.8
    // degrees.
    transform.Rotate(glm::vec3(speedX, speedY, speedZ) * dt);
}

/*
 * Records the object's world position and rotation in Start and writes the chosen parts back on
 * each Update, undoing whatever moved them in between.
 */
#include "run/TransformKeepRotation.h"

#include "engine/assets/FieldSet.h"
#include "engine/scene/GameObject.h"

void TransformKeepRotation::DeclareFields(engine::FieldSet<TransformKeepRotation>& fields) {
    fields.Add("keepRotation", &TransformKeepRotation::keepRotation)
        .Add("keepPositionX", &TransformKeepRotation::keepPositionX)
        .Add("keepPositionY", &TransformKeepRotation::keepPositionY)
        .Add("keepPositionZ", &TransformKeepRotation::keepPositionZ);
}

void TransformKeepRotation::Start() {
    // Both are stored whatever the flags say, so a flag switched on later restores the start
    // value.
    mPosition = GetTransform().Position();
    mRotation = GetTransform().Rotation();
}

void TransformKeepRotation::Update() {
    engine::Transform& transform = GetTransform();
    if (keepRotation) transform.SetRotation(mRotation);
    // With no coordinate held, the position is not written at all.
    if (!keepPositionX && !keepPositionY && !keepPositionZ) return;
    // Starts from the current position so that coordinates not held keep moving.
    glm::vec3 position = transform.Position();
    if (keepPositionX) position.x = mPosition.x;
    if (keepPositionY) position.y = mPosition.y;
    if (keepPositionZ) position.z = mPosition.z;
    transform.SetPosition(position);
}

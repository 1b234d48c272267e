/*
 * Turns its object about the up axis toward the object tagged MainCamera, which Start looks up
 * once. Each Update passes the direction from object to camera to YawToward and writes the clamped
 * result over the y Euler angle; x and z go back as read.
 */
#include "run/RotateObjectToCamera.h"

#include "engine/assets/FieldSet.h"
#include "engine/math/VectorMath.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>

void RotateObjectToCamera::DeclareFields(engine::FieldSet<RotateObjectToCamera>& fields) {
    fields.Add("maxAngle", &RotateObjectToCamera::maxAngle);
}

void RotateObjectToCamera::Start() { mCamera.Reset(GetWorld().FindWithTag("MainCamera")); }

float RotateObjectToCamera::YawToward(const glm::vec3& towardCamera, float maxAngle) {
    // Zero yaw means the camera lies straight along negative z.
    const float a = engine::VectorMath::SignedAngle(towardCamera, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f});
    // With maxAngle 20, an angle of 35 gives -20 and an angle of -5 gives 5. maxAngle must not be
    // negative, because std::clamp needs its low bound at or below its high one.
    return -std::clamp(a, -maxAngle, maxAngle);
}

void RotateObjectToCamera::Update() {
    const engine::GameObject* camera = mCamera.Get();
    if (camera == nullptr) return;
    engine::Transform& transform = GetTransform();
    glm::vec3 angles = transform.EulerAngles();
    angles.y = YawToward(camera->GetTransform().Position() - transform.Position(), maxAngle);
    transform.SetEulerAngles(angles);
}

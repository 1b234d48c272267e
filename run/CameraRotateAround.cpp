/*
 * Swings its object about the followed point by a time-scaled angle each frame; at the default
 * speed of 10 a full circle takes 36 seconds.
 */
#include "run/CameraRotateAround.h"

#include "engine/components/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void CameraRotateAround::DeclareFields(engine::FieldSet<CameraRotateAround>& fields) {
    fields.Add("follow", &CameraRotateAround::follow).Add("speed", &CameraRotateAround::speed);
}

void CameraRotateAround::Update() {
    engine::GameObject* point = follow.Get();
    engine::Camera* camera = GetComponent<engine::Camera>();
    // Disabling the camera pauses the orbit where it is.
    if (point == nullptr || camera == nullptr || !camera->Enabled()) return;
    GetTransform().RotateAround(point->GetTransform().Position(), glm::vec3(0.0f, 0.0f, 1.0f),
                                speed * GetTime().deltaTime());
}

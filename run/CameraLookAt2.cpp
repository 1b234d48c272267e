/*
 * Moves the camera along z to a point ahead of the runner at fixed intervals and keeps turning it
 * towards the runner in between. Update does the jump and LateUpdate the turn; both stay idle if
 * no runner existed at Start.
 */
#include "run/CameraLookAt2.h"

#include "engine/math/VectorMath.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "run/RocketController.h"

void CameraLookAt2::DeclareFields(engine::FieldSet<CameraLookAt2>& fields) {
    fields.Add("cameraMoveTimer", &CameraLookAt2::cameraMoveTimer).Add("cameraMoveZ", &CameraLookAt2::cameraMoveZ);
}

void CameraLookAt2::Start() {
    if (mStarted) return;
    mStarted = true;
    if (RocketController* runner = RocketController::instance) mRunner.Reset(&runner->GetGameObject());
}

void CameraLookAt2::Update() {
    engine::GameObject* runner = mRunner.Get();
    if (runner == nullptr) return;
    mTimer += GetTime().deltaTime();
    if (mTimer < cameraMoveTimer) return;
    // Time past the limit is dropped, not carried over, so jumps are at least cameraMoveTimer
    // apart.
    mTimer = 0.0f;
    engine::Transform& transform = GetTransform();
    const glm::vec3 own = transform.Position();
    transform.SetPosition({own.x, own.y, runner->GetTransform().Position().z + cameraMoveZ});
}

void CameraLookAt2::LateUpdate() {
    engine::GameObject* runner = mRunner.Get();
    if (runner == nullptr) return;
    engine::Transform& transform = GetTransform();
    const glm::vec3 direction = runner->GetTransform().Position() - transform.Position();
    if (glm::dot(direction, direction) < 1e-8f) return;
    transform.SetRotation(
        engine::VectorMath::Slerp(transform.Rotation(), engine::VectorMath::LookRotation(direction), mBlend));
    // The factor grows on across jumps instead of restarting, so the small first steps of the turn
    // come only once.
    mBlend += GetTime().deltaTime();
}

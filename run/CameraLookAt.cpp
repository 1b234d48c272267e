/*
 * Turns its object towards a point below the runner's body, starting afresh on each enable.
 * OnEnable picks the body and clears the blend factor, and LateUpdate then aims at wherever that
 * body has moved, doing nothing if none was found.
 */
#include "run/CameraLookAt.h"

#include "engine/components/Rigidbody.h"
#include "engine/math/VectorMath.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "run/IRunnerModel.h"
#include "run/IRunnerRagdoll.h"
#include "run/RocketController.h"

void CameraLookAt::DeclareFields(engine::FieldSet<CameraLookAt>& fields) {
    fields.Add("targetPlayer", &CameraLookAt::targetPlayer).Add("instant", &CameraLookAt::instant);
}

engine::GameObject* CameraLookAt::FindPelvis(RocketController* runner) {
    if (runner == nullptr) return nullptr;
    IRunnerRagdoll* ragdoll = runner->ragdoll();
    // Before the runner's first frame its model is not known to it yet.
    if (ragdoll == nullptr) {
        if (IRunnerModel* model = runner->GetGameObject().GetComponentInChildren<IRunnerModel>(true)) {
            ragdoll = model->GetRagdoll();
        }
    }
    if (ragdoll != nullptr) {
        if (engine::Rigidbody* pelvis = ragdoll->Pelvis()) return &pelvis->GetGameObject();
    }
    return &runner->GetGameObject();
}

void CameraLookAt::OnEnable() {
    RocketController* runner = targetPlayer.Get();
    if (runner == nullptr) runner = RocketController::instance;
    target.Reset(FindPelvis(runner));
    dt = 0.0f;
}

void CameraLookAt::LateUpdate() {
    engine::GameObject* body = target.Get();
    if (body == nullptr) return;
    engine::Transform& transform = GetTransform();
    const glm::vec3 aim = body->GetTransform().Position() - glm::vec3(0.0f, kTargetLowering, 0.0f);
    const glm::vec3 direction = aim - transform.Position();
    // A direction of almost no length gives no usable rotation; the limit is on the squared
    // length, so it means 0.0001 units.
    if (glm::dot(direction, direction) < 1e-8f) return;
    const glm::quat wanted = engine::VectorMath::LookRotation(direction);
    if (instant) {
        transform.SetRotation(wanted);
    } else {
        // Each step starts from the current rotation, so the growing factor compounds: at 60
        // frames a second, with a still target, under a thousandth of the angle remains after half
        // a second.
        transform.SetRotation(engine::VectorMath::Slerp(transform.Rotation(), wanted, dt));
        dt += GetTime().deltaTime();
    }
}

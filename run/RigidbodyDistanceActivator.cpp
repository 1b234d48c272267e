/*
 * Freezes a body at start and releases it once, when the runner gets near enough along z.
 */
#include "run/RigidbodyDistanceActivator.h"

#include "engine/assets/FieldSet.h"
#include "engine/components/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "run/RocketController.h"

void RigidbodyDistanceActivator::DeclareFields(engine::FieldSet<RigidbodyDistanceActivator>& fields) {
    fields.Add("activateDistance", &RigidbodyDistanceActivator::activateDistance)
        .Add("body", &RigidbodyDistanceActivator::body);
}

void RigidbodyDistanceActivator::Start() {
    if (!body) body.Reset(GetComponent<engine::Rigidbody>());
    if (body) body->SetIsKinematic(true);
}

void RigidbodyDistanceActivator::Update() {
    const RocketController* runner = RocketController::instance;
    if (state != State::Idle || runner == nullptr) return;
    // With a distance of 240 and the runner at z 100, an object at 341 waits and one at 340 is
    // released. Objects already behind the runner pass too.
    if (GetTransform().Position().z > runner->GetTransform().Position().z + activateDistance) return;
    state = State::Active;
    if (body) body->SetIsKinematic(false);
}

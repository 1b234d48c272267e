/*
 * Caps the ball's spin at start and explodes it when an immortal runner hits it.
 */
#include "run/SpikeBall.h"

#include "engine/components/Collision.h"
#include "engine/components/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "run/RocketController.h"

void SpikeBall::Start() {
    rigidBody.Reset(GetComponent<engine::Rigidbody>());
    // A ball without a rigidbody is left as it is.
    if (rigidBody) rigidBody->SetMaxAngularVelocity(kMaxAngularSpeed);
}

void SpikeBall::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.OtherObject == nullptr || collision.OtherObject->Layer() != RocketController::kLayerRunner) return;
    const RocketController* runner = RocketController::instance;
    // A runner that is not immortal leaves the ball whole.
    if (runner != nullptr && runner->isImmortal()) OnExplode();
}

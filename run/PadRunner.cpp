/*
 * Resolves a touching collider to the runner behind it, or null when the layer is not the runner's
 * or no controller is found.
 */
#include "run/PadRunner.h"

#include "engine/components/Collider.h"
#include "engine/components/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "run/RocketController.h"

RocketController* PadRunner(const engine::Collider& other) {
    const engine::GameObject& object = other.GetGameObject();
    if (object.Layer() != RocketController::kLayerRunner) return nullptr;
    if (const engine::Rigidbody* body = other.AttachedRigidbody()) {
        if (auto* runner = body->GetGameObject().GetComponent<RocketController>()) return runner;
    }
    // Also reached when a body exists but its object has no controller.
    return object.GetComponentInParent<RocketController>();
}

/*
 * Funnels solid contacts and trigger overlaps into one check, and sends "OnExplode" up the
 * hierarchy when the touching object is on the runner layer and the runner is immortal.
 */
#include "run/CollisionBridge.h"

#include "engine/components/Collider.h"
#include "engine/components/Collision.h"
#include "engine/scene/GameObject.h"
#include "run/PlayerPowerupController.h"
#include "run/RocketController.h"

void CollisionBridge::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.OtherObject != nullptr) Touched(*collision.OtherObject);
}

void CollisionBridge::OnTriggerEnter(engine::Collider& other) { Touched(other.GetGameObject()); }

void CollisionBridge::Touched(const engine::GameObject& other) {
    if (other.Layer() != kRunnerLayer) return;
    RocketController* runner = RocketController::instance;
    if (runner == nullptr || !runner->isImmortal()) return;
    // Rails ask for more than immortality: with no power-up controller, or an idle one, the rail
    // stays whole.
    if (GetGameObject().Layer() == kRailLayer) {
        const PlayerPowerupController* powerup = runner->powerupController.Get();
        if (powerup == nullptr || !powerup->isPowerupActive()) return;
    }
    GetGameObject().SendMessageUpwards("OnExplode");
}

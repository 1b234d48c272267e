/*
 * Raises the multiplier and plays its sound on the first collision with an object on the runner's
 * layer; kicking itself stays with the base class.
 */
#include "run/KickableMultiplier.h"

#include "core/AudioManager.h"
#include "core/GameEngine.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Collision.h"
#include "engine/scene/GameObject.h"
#include "run/RocketController.h"

void KickableMultiplier::DeclareFields(engine::FieldSet<KickableMultiplier>& fields) {
    fields.Add("sfxMultiplier", &KickableMultiplier::sfxMultiplier);
}

void KickableMultiplier::OnCollisionEnter(const engine::Collision& collision) {
    if (hit || collision.OtherObject == nullptr || collision.OtherObject->Layer() != RocketController::kLayerRunner) return;
    // Set before the effects and not cleared here, so further contacts of the same piece add
    // nothing.
    hit = true;
    if (sfxMultiplier && AudioManager::instance != nullptr) AudioManager::instance->PlaySfx(sfxMultiplier.Get());
    if (GameEngine::instance != nullptr) GameEngine::instance->AddMultiplier();
}

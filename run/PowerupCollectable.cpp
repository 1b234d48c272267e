/*
 * Handles the pickup that starts the runner's timed power-up: touching it runs Collect once, which
 * plays the sound, starts the power-up, hides the pickup and destroys it two seconds later.
 */
#include "run/PowerupCollectable.h"

#include "core/AudioManager.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "run/RocketController.h"
#include "run/SpinModel.h"

void PowerupCollectable::DeclareFields(engine::FieldSet<PowerupCollectable>& fields) {
    fields.Add("model", &PowerupCollectable::model).Add("sfxCollect", &PowerupCollectable::sfxCollect);
}

void PowerupCollectable::DeclareMethods(engine::MethodSet<PowerupCollectable>& methods) {
    // Invoke looks the method up by this name, so the delayed release depends on the entry.
    methods.Add(kReleaseMethod, &PowerupCollectable::DoRelease);
}

void PowerupCollectable::Start() {
    mcollider.Reset(GetComponent<engine::Collider>());
    SpinModel(*this, model.Get(), kSecondsPerTurn);
}

void PowerupCollectable::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().Layer() == RocketController::kLayerRunner) Collect();
}

void PowerupCollectable::Collect() {
    // Further runner colliders entering the trigger must not restart the power-up.
    if (mCollected) return;
    mCollected = true;
    if (AudioManager::instance != nullptr && sfxCollect) AudioManager::instance->PlaySfxCoin(sfxCollect.Get());
    if (RocketController::instance != nullptr) RocketController::instance->StartPowerup();
    // Collider and model go at once, while the object stays until the delayed release.
    if (engine::Collider* own = mcollider.Get()) own->SetEnabled(false);
    if (engine::GameObject* shown = model.Get()) shown->SetActive(false);
    Invoke(kReleaseMethod, kReleaseSeconds);
}

void PowerupCollectable::DoRelease() { GetWorld().Destroy(GetGameObject()); }

/*
 * Raises the multiplier when the runner enters the pickup's trigger, then hides the pickup by
 * switching parts off rather than destroying it. Start sets the models spinning, and the trigger
 * handler later deactivates those same models, the glows and the collider found in Awake.
 */
#include "run/Multiplier.h"

#include "core/AudioManager.h"
#include "core/GameEngine.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Collider.h"
#include "engine/components/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "run/RocketController.h"
#include "run/SpinModel.h"

void Multiplier::DeclareFields(engine::FieldSet<Multiplier>& fields) {
    fields.Add("models", &Multiplier::models)
        .Add("glows", &Multiplier::glows)
        .Add("rotationSpeed", &Multiplier::rotationSpeed)
        .Add("sfxMultiplier", &Multiplier::sfxMultiplier);
}

void Multiplier::Awake() {
    BaseObject::Awake();
    mcollider.Reset(GetComponent<engine::Collider>());
}

void Multiplier::Start() {
    for (const engine::Ref<engine::GameObject>& model : models) SpinModel(*this, model.Get(), rotationSpeed);
}

void Multiplier::OnTriggerEnter(engine::Collider& other) {
    if (mCollected || other.GetGameObject().Layer() != RocketController::kLayerRunner) return;
    // Set before anything else, so the multiplier rises once however many runner colliders enter.
    mCollected = true;
    if (GameEngine::instance != nullptr) GameEngine::instance->AddMultiplier();
    if (AudioManager::instance != nullptr && sfxMultiplier) AudioManager::instance->PlaySfx(sfxMultiplier.Get());
    if (engine::Collider* own = mcollider.Get()) own->SetEnabled(false);
    for (const engine::Ref<engine::GameObject>& model : models) {
        // The lists may hold empty references, which are skipped here and for the glows.
        if (model) model->SetActive(false);
    }
    for (const engine::Ref<engine::ParticleSystem>& glow : glows) {
        if (glow) glow->GetGameObject().SetActive(false);
    }
}

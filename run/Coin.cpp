/*
 * Runs a coin from waking to release. The runner's touch and an explosion both lead to Collect,
 * which plays sound and effects, adds the coin to the count, then hides it and tells the
 * listeners. The object itself stays until a delayed call to DoRelease. A latch in BeginCollect
 * keeps a coin from being collected twice.
 */
#include "run/Coin.h"

#include "core/AudioManager.h"
#include "core/GameEngine.h"
#include "core/ParticleySystemPoolManager.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Collider.h"
#include "engine/components/Collision.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "run/RocketController.h"
#include "run/SpinModel.h"

void Coin::DeclareFields(engine::FieldSet<Coin>& fields) {
    fields.Add("model", &Coin::model)
        .Add("psCollect", &Coin::psCollect)
        .Add("pooledPsCollect", &Coin::pooledPsCollect)
        .Add("audioSource", &Coin::audioSource)
        .Add("modelRotationSpeed", &Coin::modelRotationSpeed);
}

// Invoke in FinishCollect finds DoRelease by this name, so the method has to be registered under
// it.
void Coin::DeclareMethods(engine::MethodSet<Coin>& methods) { methods.Add(kReleaseMethod, &Coin::DoRelease); }

void Coin::Awake() {
    BaseObject::Awake();
    // A room's coins wake when the room is pre-created, ahead of the run: the lists a collected
    // coin fills (its group's subscription, the pooled effect under its anchor) get their room
    // here, so laying the room and collecting take no block.
    OnCollected.Reserve(kReservedCollectListeners);
    if (engine::GameObject* anchor = pooledPsCollect.Get()) {
        // One place beyond the present children, for the pooled effect that Collect attaches.
        anchor->GetTransform().ReserveChildren(anchor->GetTransform().ChildCount() + 1);
    }
}

void Coin::Start() {
    mcollider.Reset(GetComponent<engine::Collider>());
    mStarted = true;
    SpinModel(*this, model.Get(), modelRotationSpeed);
}

void Coin::Update() { BaseUpdate(); }

void Coin::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().Layer() == RocketController::kLayerRunner) Collect();
}

void Coin::OnCollisionEnter(const engine::Collision& collision) {
    // Only a landing on the ground layer settles the coin; other contacts leave its physics alone.
    if (collision.OtherObject == nullptr || collision.OtherObject->Layer() != RocketController::kLayerGround) return;
    // A dropped coin lies still where it landed and can be run through.
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
    if (engine::Collider* own = collider()) own->SetIsTrigger(true);
}

void Coin::DoExplode() { Collect(); }

engine::Collider* Coin::collider() {
    // Until Start has cached the collider it is looked up on each call, so a coin can be collected
    // before its first frame.
    if (!mStarted) mcollider.Reset(GetComponent<engine::Collider>());
    return mcollider.Get();
}

bool Coin::BeginCollect() {
    // Nothing here resets the latch: the first caller gets true and later ones false, even when
    // touch and explosion come in the same frame.
    if (mCollected) return false;
    mCollected = true;
    return true;
}

void Coin::FinishCollect() {
    // The collider and model go at once, while the object lives on, so the coin looks gone before
    // it is destroyed.
    if (engine::Collider* own = collider()) own->SetEnabled(false);
    if (engine::GameObject* shown = model.Get()) shown->SetActive(false);
    OnCollected.Raise(*this);
    // The delay gives the effects started in Collect time to play before DoRelease hands them
    // back.
    Invoke(kReleaseMethod, kReleaseSeconds);
}

void Coin::Collect() {
    // Must come before any effect or counting, so that a repeated call does nothing.
    if (!BeginCollect()) return;
    if (AudioManager::instance != nullptr && audioSource) AudioManager::instance->PlaySfxCoin(audioSource.Get());
    if (engine::ParticleSystem* ps = psCollect.Get()) {
        ps->GetGameObject().SetActive(true);
        ps->Play();
    }
    // The pooled effect needs both an anchor and the pool; lacking either, the coin is still
    // counted and released.
    if (engine::GameObject* parent = pooledPsCollect.Get(); parent != nullptr && ParticleySystemPoolManager::instance != nullptr) {
        if (engine::GameObject* effect = ParticleySystemPoolManager::instance->Instantiate(kPooledEffect, &parent->GetTransform())) {
            effect->SetActive(true);
            engine::PlayAllParticles(*effect);
        }
    }
    // The coin is added before FinishCollect raises OnCollected, so listeners run after the count.
    if (GameEngine::instance != nullptr) GameEngine::instance->AddCoin();
    FinishCollect();
}

void Coin::DoRelease() {
    // Pooled effects go back first; one still attached below the coin would be destroyed along
    // with it.
    ReturnPooledEffects();
    GetWorld().Destroy(GetGameObject());
}

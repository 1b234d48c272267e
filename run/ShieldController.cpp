/*
 * Shows the carried shield and uses it up. Start subscribes to PlayerData's shield event and syncs
 * at once; OnDestroy unsubscribes. Consume clears the stored flag and opens a short cooldown,
 * which a delayed call by name ends.
 */
#include "run/ShieldController.h"

#include "core/PlayerData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

void ShieldController::DeclareFields(engine::FieldSet<ShieldController>& fields) {
    fields.Add("shield", &ShieldController::shield);
}

void ShieldController::DeclareMethods(engine::MethodSet<ShieldController>& methods) {
    // Invoke finds the method by this name, so both use the same constant.
    methods.Add(kStopCooldownMethod, &ShieldController::StopShieldCooldown);
}

void ShieldController::Start() {
    PlayerData::OnShieldUpdated.Add(this, &ShieldController::HandleShieldUpdated);
    mSubscribed = true;
    // Picks up a shield stored before this component subscribed.
    HandleShieldUpdated();
}

void ShieldController::OnDestroy() {
    if (mSubscribed) PlayerData::OnShieldUpdated.Remove(this, &ShieldController::HandleShieldUpdated);
    mSubscribed = false;
}

// Only ever switches the shield on: using it up is Consume's business.
void ShieldController::HandleShieldUpdated() {
    const bool stored = PlayerData::instance != nullptr && PlayerData::instance->GetIsShieldActive();
    if (stored) {
        SetShieldActive(true);
        active = true;
    } else {
        // Hides the visual but leaves active alone.
        SetShieldActive(false);
    }
}

void ShieldController::SetShieldActive(bool enable) {
    if (engine::GameObject* visual = shield.Get()) visual->SetActive(enable);
}

void ShieldController::Consume(bool showTextEffect) {
    textEffect = showTextEffect;
    SetShieldActive(false);
    // A second hit within the 0.3 seconds stops here, so it raises no second OnConsume.
    if (cooldown) return;
    if (PlayerData::instance != nullptr) PlayerData::instance->SetShieldActive(false);
    active = false;
    cooldown = true;
    // Listeners see active false and cooldown true, so isActive() still returns true.
    OnConsume.Raise(*this);
    Invoke(kStopCooldownMethod, kCooldownSeconds);
}

void ShieldController::StopShieldCooldown() {
    cooldown = false;
}

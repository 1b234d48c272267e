/*
 * Keeps two interface switches and the audio manager's sound-effects and music settings in step.
 * OnEnable copies the settings into the switches, and the two handlers copy a switch's state back.
 * SwitchOf resolves the reference on each use, so a missing object, component or audio manager
 * turns that step into a no-op.
 */
#include "core/SettingsManager.h"

#include "core/AudioManager.h"
#include "core/IToggleSwitch.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

void SettingsManager::DeclareFields(engine::FieldSet<SettingsManager>& fields) {
    fields.Add("toggleSfx", &SettingsManager::toggleSfx).Add("toggleMusic", &SettingsManager::toggleMusic);
}

void SettingsManager::DeclareMethods(engine::MethodSet<SettingsManager>& methods) {
    methods.Add("OnUpdateSfx", &SettingsManager::OnUpdateSfx).Add("OnUpdateMusic", &SettingsManager::OnUpdateMusic);
}

IToggleSwitch* SettingsManager::SwitchOf(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* target = object.Get();
    return target != nullptr ? target->GetComponent<IToggleSwitch>() : nullptr;
}

void SettingsManager::OnEnable() {
    if (AudioManager::instance == nullptr) return;
    // Set without notifying, because the change event leads to OnUpdateSfx, which would write the
    // value just read back to AudioManager.
    if (IToggleSwitch* sfx = SwitchOf(toggleSfx)) sfx->SetIsOnWithoutNotify(AudioManager::instance->sfxEnabled());
    if (IToggleSwitch* music = SwitchOf(toggleMusic)) music->SetIsOnWithoutNotify(AudioManager::instance->musicEnabled());
}

void SettingsManager::OnUpdateSfx() {
    IToggleSwitch* sfx = SwitchOf(toggleSfx);
    if (sfx != nullptr && AudioManager::instance != nullptr) AudioManager::instance->SetSfx(sfx->isOn());
}

void SettingsManager::OnUpdateMusic() {
    IToggleSwitch* music = SwitchOf(toggleMusic);
    if (music != nullptr && AudioManager::instance != nullptr) AudioManager::instance->SetMusic(music->isOn());
}

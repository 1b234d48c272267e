#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
template <class T> class FieldSet;
template <class T> class MethodSet;
} // namespace engine
class IToggleSwitch;

// The settings screen's sound-effects and music switches: they show the stored switches whenever the
// screen is enabled, and their change handlers ("OnUpdateSfx", "OnUpdateMusic", bound by name to the
// switches' change events) store the new state through AudioManager. The switches are the objects
// carrying an IToggleSwitch.
class SettingsManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> toggleSfx;
    engine::Ref<engine::GameObject> toggleMusic;

    static void DeclareFields(engine::FieldSet<SettingsManager>& fields);
    static void DeclareMethods(engine::MethodSet<SettingsManager>& methods);

    void OnEnable() override;

    void OnUpdateSfx();
    void OnUpdateMusic();

private:
    static IToggleSwitch* SwitchOf(const engine::Ref<engine::GameObject>& object);
};

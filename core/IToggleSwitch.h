#pragma once

// A two-state switch of the interface, as the settings screen's sound switches use it. The
// interface's toggle widget implements it; SettingsManager finds it on the switch's object.
class IToggleSwitch {
public:
    virtual ~IToggleSwitch() = default;
    [[nodiscard]] virtual bool isOn() const = 0;
    // Shows the state without raising the switch's change event.
    virtual void SetIsOnWithoutNotify(bool on) = 0;
};

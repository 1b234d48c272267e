#pragma once

#include "core/IToggleSwitch.h"
#include "engine/events/Event.h"
#include "engine/ui/Button.h"

namespace engine {
class Image;
}

// A switch made of two images: imageIsOn shows while it is on, the button's own image while off.
// A click runs the button's click, then flips the value and raises OnValueChanged.
class ToggleSimple : public engine::Button, public IToggleSwitch {
public:
    static constexpr const char* kTypeName = "ToggleSimple";

    engine::Ref<engine::Image> imageIsOn;
    engine::Event<> m_OnValueChanged;

    static void DeclareFields(engine::FieldSet<ToggleSimple>& fields);

    void Awake() override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnPointerClick(engine::PointerEventData& data) override;

    [[nodiscard]] bool isOn() const override { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) override;
    engine::Event<>& OnValueChanged() { return m_OnValueChanged; }

private:
    void UpdateSpriteState();

    engine::Ref<engine::Image> imageMain;
    bool _isOn = false;
};

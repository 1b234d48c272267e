/*
 * Keeps one boolean and shows it with two images; a press previews the off look, and release or a
 * click redraws from the value.
 */
#include "ui/ToggleSimple.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RefField.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"

void ToggleSimple::DeclareFields(engine::FieldSet<ToggleSimple>& fields) {
    fields.Add("imageIsOn", &ToggleSimple::imageIsOn).Add("isOn", &ToggleSimple::_isOn);
}

// Replaces the button's creation step: the images are the switch's state, not a tint.
void ToggleSimple::Awake() {
    imageMain.Reset(GetComponent<engine::Image>());
    UpdateSpriteState();
}

void ToggleSimple::UpdateSpriteState() {
    if (engine::Image* on = imageIsOn.Get()) on->GetGameObject().SetActive(_isOn);
    // Only the image component is switched off: it sits on this switch's own object, which must
    // stay active to take clicks.
    if (engine::Image* main = imageMain.Get()) main->SetEnabled(!_isOn);
}

void ToggleSimple::SetIsOn(bool on) {
    _isOn = on;
    UpdateSpriteState();
    // Raised even if the value did not change, and without a payload, so listeners read isOn.
    m_OnValueChanged.Raise();
}

void ToggleSimple::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    UpdateSpriteState();
}

void ToggleSimple::OnPointerDown(engine::PointerEventData& data) {
    engine::Button::OnPointerDown(data);
    if (!IsInteractable()) return;
    if (engine::Image* main = imageMain.Get()) main->SetEnabled(true);
    if (engine::Image* on = imageIsOn.Get()) on->GetGameObject().SetActive(false);
}

void ToggleSimple::OnPointerUp(engine::PointerEventData& data) {
    engine::Button::OnPointerUp(data);
    // Puts back the look for the value when a press ends without a click.
    UpdateSpriteState();
}

void ToggleSimple::OnPointerClick(engine::PointerEventData& data) {
    if (!IsInteractable()) return;
    // The button's click runs before the flip, so its listeners still see the old value.
    engine::Button::OnPointerClick(data);
    SetIsOn(!_isOn);
}

/*
 * Flips a two-state control on click and keeps its check mark matching the stored state.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RefField.h"
#include "engine/scene/World.h"

namespace engine {

void Toggle::DeclareFields(FieldSet<Toggle>& fields) {
    fields.Add("isOn", &Toggle::isOn).Add("graphic", &Toggle::graphic);
}

void Toggle::Start() { ShowState(); }

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::SetIsOn(bool on) {
    // Setting the current value again stops here; a real change raises the event after state and
    // graphic are updated.
    if (on == isOn) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* check = graphic.Get()) check->SetEnabled(isOn);
}

} // namespace engine

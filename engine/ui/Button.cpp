/*
 * Turns a pointer click on an interactable button into Press.
 */
#include "engine/ui/Button.h"

#include "engine/scene/RefField.h"
#include "engine/scene/World.h"

namespace engine {

void Button::DeclareFields(FieldSet<Button>& fields) {
    fields.Add("onClickTarget", &Button::onClickTarget).Add("onClickMethod", &Button::onClickMethod);
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) Press();
}

void Button::Press() {
    onClick.Raise();
    // Without a target or a method name, raising onClick is all that a press does.
    if (GameObject* target = onClickTarget.Get(); target != nullptr && !onClickMethod.empty()) {
        target->SendMessage(onClickMethod);
    }
}

} // namespace engine

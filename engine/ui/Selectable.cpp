/*
 * Keeps a pressed flag from pointer events and combines it with the interactable flags to choose a
 * tint for the target graphic. The state is worked out afresh on each request, and Update
 * reapplies the tint, so a change in a canvas group further up shows without any notification.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/RefField.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Selectable::DeclareFields(FieldSet<Selectable>& fields) {
    fields.Add("interactable", &Selectable::interactable)
        .Add("targetGraphic", &Selectable::targetGraphic)
        .Add("normalColor", &Selectable::normalColor)
        .Add("pressedColor", &Selectable::pressedColor)
        .Add("disabledColor", &Selectable::disabledColor);
}

void Selectable::Awake() {
    if (targetGraphic.Get() == nullptr) targetGraphic.Reset(GetComponent<Graphic>());
}

void Selectable::Update() { ApplyTint(); }

void Selectable::OnDisable() {
    // A release may not arrive while disabled, so the press is dropped here.
    mPressed = false;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // The walk starts at this object itself; one enabled, non-interactable group is enough to
    // block it.
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        if (const CanvasGroup* group = t->GetGameObject().GetComponent<CanvasGroup>();
            group != nullptr && group->Enabled() && !group->interactable) {
            return false;
        }
    }
    return true;
}

SelectionState Selectable::State() const {
    // Disabled wins over a press still being held.
    if (!IsInteractable()) return SelectionState::Disabled;
    return mPressed ? SelectionState::Pressed : SelectionState::Normal;
}

void Selectable::ApplyTint() {
    Graphic* graphic = targetGraphic.Get();
    if (graphic == nullptr) return;
    switch (State()) {
    case SelectionState::Normal: graphic->SetTint(normalColor); break;
    case SelectionState::Pressed: graphic->SetTint(pressedColor); break;
    case SelectionState::Disabled: graphic->SetTint(disabledColor); break;
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    mPressed = true;
    ApplyTint();
}

// There is no interactable check, so a widget disabled during a press still lets go.
void Selectable::OnPointerUp(PointerEventData&) {
    mPressed = false;
    ApplyTint();
}

} // namespace engine

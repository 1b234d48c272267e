/*
 * Shifts the listed rects when an interactable button is pressed and shifts them back on release.
 * mMoved pairs the two, so an accepted press is undone once.
 */
#include "ui/ButtonTextPressedPosition.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RefField.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

void ButtonTextPressedPosition::DeclareFields(engine::FieldSet<ButtonTextPressedPosition>& fields) {
    fields.Add("rectTransforms", &ButtonTextPressedPosition::rectTransforms)
        .Add("offsetX", &ButtonTextPressedPosition::offsetX)
        .Add("offsetY", &ButtonTextPressedPosition::offsetY);
}

void ButtonTextPressedPosition::OnEnable() { button.Reset(GetComponent<engine::Button>()); }

void ButtonTextPressedPosition::Move(float sign) {
    for (const auto& ref : rectTransforms) {
        if (engine::RectTransform* rect = ref.Get()) {
            // Y is negated because anchored positions grow upwards: offsetY 8 adds -8 on press and
            // +8 on release.
            rect->anchoredPosition += sign * glm::vec2(static_cast<float>(offsetX), -static_cast<float>(offsetY));
        }
    }
}

void ButtonTextPressedPosition::OnPointerDown(engine::PointerEventData&) {
    const engine::Button* b = button.Get();
    // A second press before the release is ignored, or the offset would add up.
    if (b == nullptr || !b->IsInteractable() || mMoved) return;
    Move(1.0f);
    mMoved = true;
}

void ButtonTextPressedPosition::OnPointerUp(engine::PointerEventData&) {
    if (!mMoved) return;
    Move(-1.0f);
    mMoved = false;
}

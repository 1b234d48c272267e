/*
 * Turns a pointer position into a value and shows that value through the anchors of the fill and
 * handle. Pointer input runs through SetFromPointer to SetValue, which raises the event, while
 * SetValueWithoutNotify does the clamping, rounding and display for both paths.
 */
#include "engine/ui/Slider.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RefField.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::DeclareFields(FieldSet<Slider>& fields) {
    fields.Add("minValue", &Slider::minValue)
        .Add("maxValue", &Slider::maxValue)
        .Add("wholeNumbers", &Slider::wholeNumbers)
        .Add("value", &Slider::mValue)
        .Add("fillRect", &Slider::fillRect)
        .Add("handleRect", &Slider::handleRect);
}

// Brings the starting value into range and places the fill and handle without raising the event.
void Slider::Start() { SetValueWithoutNotify(mValue); }

float Slider::NormalizedValue() const {
    // An empty or reversed range reads as 0 instead of dividing by zero or a negative span.
    return maxValue > minValue ? (mValue - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::SetValue(float value) {
    const float before = mValue;
    SetValueWithoutNotify(value);
    // The comparison uses the clamped and rounded result, so dragging within one whole step raises
    // nothing.
    if (mValue != before) onValueChanged.Raise(mValue);
}

void Slider::SetValueWithoutNotify(float value) {
    // std::clamp needs its low limit first, even when minValue exceeds maxValue.
    value = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) value = std::round(value);
    mValue = value;
    ShowValue();
}

void Slider::ShowValue() {
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) fill->anchorMax.x = t;
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
    }
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::SetFromPointer(glm::vec2 screen) {
    const RectTransform* rect = GetComponent<RectTransform>();
    const Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
    if (rect == nullptr || canvas == nullptr || rect->CanvasRect().Size.x <= 0.0f) return;
    const glm::vec2 p = canvas->ScreenToCanvas(screen);
    const float t = std::clamp((p.x - rect->CanvasRect().Min.x) / rect->CanvasRect().Size.x, 0.0f, 1.0f);
    // A rectangle 200 wide starting at 100 and pressed at 150 gives t = 0.25; over 0..10 that is
    // 2.5, or 3 with wholeNumbers.
    SetValue(minValue + t * (maxValue - minValue));
}

} // namespace engine

#pragma once

#include "engine/events/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A horizontal value picker: pressing or dragging sets value from the finger's place along its
// rectangle; fillRect's right anchor and handleRect's anchors follow the value.
class Slider : public Selectable, public IDragHandler {
public:
    static constexpr const char* kTypeName = "Slider";

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    static void DeclareFields(FieldSet<Slider>& fields);

    void Start() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

    [[nodiscard]] float Value() const { return mValue; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    [[nodiscard]] float NormalizedValue() const;

private:
    void SetFromPointer(glm::vec2 screen);
    void ShowValue();

    float mValue = 0.0f;
};

} // namespace engine

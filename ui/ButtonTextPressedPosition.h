#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandlers.h"

#include <vector>

namespace engine {
class Button;
class RectTransform;
}

// Moves a button's caption down while it is pressed, and back on release.
class ButtonTextPressedPosition : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    static constexpr const char* kTypeName = "ButtonTextPressedPosition";

    std::vector<engine::Ref<engine::RectTransform>> rectTransforms;
    int offsetX = 0;
    int offsetY = 8;

    static void DeclareFields(engine::FieldSet<ButtonTextPressedPosition>& fields);

    void OnEnable() override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

private:
    void Move(float sign);

    engine::Ref<engine::Button> button;
    // Whether the press moved the captions, so a release undoes exactly what the press did.
    bool mMoved = false;
};

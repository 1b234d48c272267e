#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

// Raises its events for a click, a press, and four presses within a second of the first.
class TapHandler : public engine::Component, public engine::IPointerClickHandler, public engine::IPointerDownHandler {
public:
    static constexpr const char* kTypeName = "TapHandler";
    static constexpr float kFourTapSeconds = 1.0f;

    bool ignoreWhenDragging = false;
    engine::Event<> onSingleClick;
    engine::Event<> onDown;
    engine::Event<> onFourClicks;
    int clicked = 0;
    float clicktime = 0.0f;

    static void DeclareFields(engine::FieldSet<TapHandler>& fields) { fields.Add("ignoreWhenDragging", &TapHandler::ignoreWhenDragging); }

    void OnPointerClick(engine::PointerEventData& data) override;
    void OnPointerDown(engine::PointerEventData& data) override;
};

/*
 * Passes clicks on and counts presses in a window that starts at the first one.
 */
#include "ui/TapHandler.h"

#include "engine/time/Time.h"

void TapHandler::OnPointerClick(engine::PointerEventData& data) {
    if (ignoreWhenDragging && data.dragging) return;
    onSingleClick.Raise();
}

void TapHandler::OnPointerDown(engine::PointerEventData& data) {
    if (ignoreWhenDragging && data.dragging) return;
    onDown.Raise();
    const float now = GetTime().time();
    if (clicked == 0) clicktime = now;
    ++clicked;
    if (clicked > 3) {
        // Presses at 0, 0.3, 0.6 and 0.9 s raise the event, and the count starts afresh.
        if (now - clicktime <= kFourTapSeconds) {
            clicked = 0;
            clicktime = 0.0f;
            onFourClicks.Raise();
            return;
        }
        if (clicked > 4) {
            clicked = 0;
            return;
        }
    }
    // A late press closes the window and is not itself counted as a new first press.
    if (now - clicktime > kFourTapSeconds) clicked = 0;
}

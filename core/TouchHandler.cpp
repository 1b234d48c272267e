#include "core/TouchHandler.h"

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <cmath>
#include <limits>

void TouchHandler::Reset() {
    swipingUp = false;
    swipingDown = false;
}

void TouchHandler::Start() {
    screenRatioX = kScreenRatio;
    screenRatioY = kScreenRatio;
    const engine::Input* input = GetWorld().Service<engine::Input>();
    const float dpi = input != nullptr ? input->Dpi() : 0.0f;
    const float width = input != nullptr ? static_cast<float>(input->ScreenWidth()) : 0.0f;
    // Some devices report 0 or 1; their movements stay unscaled.
    if (dpi > 1.0f) scaleDPI = kReferenceDpi / dpi;
    engine::LogInfoF("DPI : {} - SCALE DPI {}", dpi, scaleDPI);
    engine::LogInfoF("Screen sensititivty ration: {}, {}", screenRatioX, screenRatioY);
    const float physicalWidth = dpi > 0.0f ? width / dpi : std::numeric_limits<float>::infinity();
    engine::LogInfoF("Screen physical width: {}", physicalWidth);
}

void TouchHandler::FixedUpdate() {
    if (!touchEnabled) return;
    const engine::Input* input = GetWorld().Service<engine::Input>();
    if (input == nullptr || input->TouchCount() < 1) return;

    // Further fingers are ignored: only the oldest one steers.
    const engine::Touch& touch = input->GetTouch(0);
    switch (touch.Phase) {
    case engine::TouchPhase::Began:
        OnFingerPressed.Raise();
        deltaX = 0.0f;
        deltaY = 0.0f;
        touching = true;
        prev = touch.Position;
        points.Clear();
        points.Enqueue(touch.Position - prev);
        break;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary: {
        // The finger's movement per physics step, however often the screen reports it.
        float ratio = touch.DeltaTime != 0.0f ? GetTime().deltaTime() / touch.DeltaTime : 1.0f;
        if (!std::isfinite(ratio)) ratio = 1.0f;
        const glm::vec2 v = touch.DeltaPosition * ratio;
        deltaX = v.x * 0.5f / screenRatioX * scaleDPI;
        deltaY = v.y * 0.5f / screenRatioY * scaleDPI;
        points.Enqueue(touch.Position - prev);
        prev = touch.Position;
        CheckSwipe(false);
        break;
    }
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled:
        deltaX = 0.0f;
        deltaY = 0.0f;
        OnFingerLifted.Raise();
        touching = false;
        points.Enqueue(touch.Position - prev);
        CheckSwipe(true);
        points.Clear();
        break;
    }
}

void TouchHandler::CheckSwipe(bool ended) {
    glm::vec2 sum{0.0f, 0.0f};
    float downward = 0.0f;
    if (points.Count() >= 2) {
        for (int i = 0; i < points.Count(); ++i) {
            const glm::vec2 step = points.ElementAt(i);
            sum += step;
            if (step.y < 0.0f) downward += step.y;
        }
    }
    const float y = sum.y / screenRatioY * scaleDPI;
    const float x = std::fabs(sum.x / screenRatioX * scaleDPI);
    const float travelDown = downward / screenRatioY * scaleDPI;

    bool up = false;
    bool down = false;
    if (ended) {
        // A lift finishes the stroke, so a shorter one counts, as long as it is more vertical than not.
        up = y > kLiftSwipe && std::fabs(y) > x;
        down = !up && y < -kLiftSwipe && std::fabs(y) > x;
    } else {
        // While held, only a clearly vertical stroke counts, and a slam needs a long way down.
        up = y > kHeldSwipeUp && std::fabs(y) > 2.0f * x;
        down = !up && std::fabs(y) > 2.0f * x && travelDown < kHeldSwipeDownTravel;
    }
    if (up) swipingUp = true;
    if (down) swipingDown = true;
    // One stroke gives one gesture.
    if (up || down) points.Clear();
}

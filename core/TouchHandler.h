#pragma once

#include "core/FixedSizedQueue.h"
#include "core/Singleton.h"
#include "engine/events/Event.h"

#include <glm/vec2.hpp>

// The run's touch controls, sampled once per physics step from the first finger on the screen: a
// drag that steers the runner and two latched gestures, swipe up (jump) and swipe down (slam down),
// which the runner reads and clears. Movement is scaled to a 326-dpi reference screen so the same
// finger movement steers the same on every device. Lives in "GameplayMaster".
class TouchHandler : public Singleton<TouchHandler> {
public:
    using FingerPressed = engine::Event<>;
    using FingerLifted = engine::Event<>;

    static constexpr float kReferenceDpi = 326.0f;
    static constexpr float kScreenRatio = 1.17f;
    static constexpr int kPointCount = 5;
    // Scaled swipe lengths: at the lift, while held, and the downward travel a held slam needs.
    static constexpr float kLiftSwipe = 30.0f;
    static constexpr float kHeldSwipeUp = 50.0f;
    static constexpr float kHeldSwipeDownTravel = -150.0f;

    // A finger touched the screen; then the finger was lifted or the touch canceled (the head-up
    // display follows both).
    FingerPressed OnFingerPressed;
    FingerLifted OnFingerLifted;

    // Scaled finger movement of the last physics step; 0 while no finger moves.
    float deltaX = 0.0f;
    float deltaY = 0.0f;
    // The runner switches sampling off and on.
    bool touchEnabled = true;
    // Set by a recognised stroke; they stay set until the consumer clears them (or calls Reset).
    bool swipingUp = false;
    bool swipingDown = false;
    // Sensitivity divisors.
    float screenRatioX = 1.0f;
    float screenRatioY = 1.0f;
    // kReferenceDpi / the screen's dpi, or 1 when the screen does not report one.
    float scaleDPI = 1.0f;
    // The finger's last position steps, in screen pixels, oldest first.
    FixedSizedQueue<glm::vec2> points{kPointCount};
    // Finger position at the previous sample.
    glm::vec2 prev{0.0f, 0.0f};
    bool touching = false;

    static void DeclareFields(engine::FieldSet<TouchHandler>& fields) {
        fields.Add("touchEnabled", &TouchHandler::touchEnabled);
    }

    // Clears both gestures (the runner restored after a continue must not jump at once).
    void Reset();

    void Start() override;
    void FixedUpdate() override;

private:
    void CheckSwipe(bool ended);
};

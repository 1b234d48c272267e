#pragma once

// The runner's animation facade as the movement and actions drive it. The runner's presentation
// implements it on the runner object or among its children.
class IPlayerAnimator {
public:
    virtual ~IPlayerAnimator() = default;
    // Playback follows the body's forward speed (metres per second).
    virtual void SetRunSpeed(float speed) = 0;
    virtual void SetGrounded(bool grounded) = 0;
    virtual void SetRailing(bool railing) = 0;
    virtual void SetJump(bool jumping) = 0;
    // The model turns about up by degrees over seconds (the trampoline flip).
    virtual void Spin(float degrees, float seconds) = 0;
    // The face's dying look, or back to normal.
    virtual void SetDyingFace(bool dying) = 0;
};

#pragma once

// The run's cameras as the runner and its power-up drive them: the main camera's shake, the follow
// rig's ground level and special views, and the tone mapping's power-up look. The camera rig
// implements it; the runner finds it in the world when it is created, and without one these calls
// are simply not made.
class IRunCamera {
public:
    virtual ~IRunCamera() = default;
    // duration and magnitude as the shake presets give them; useFadeOut lets it die away.
    virtual void Shake(float duration, float magnitude, bool useFadeOut) = 0;
    // The short strong shake of a death, a slam-down landing or an explosion.
    virtual void ShakeBig() = 0;
    // Height of the ground under the runner, which the rig follows vertically.
    virtual void SetGroundLevel(float y) = 0;
    virtual void SetPowerupCamera(bool enabled) = 0;
    virtual void SetTrampolineCamera(bool enabled) = 0;
    virtual void SetTonePowerup(bool enabled) = 0;
};

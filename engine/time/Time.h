#pragma once

#include <cstdint>

namespace engine {

// The game's frame and physics-step clock. The app's engine context owns one and drives it:
// BeginFrame once per frame, then BeginFixedStep/EndFixedStep around each fixed step it asked
// for. The accessors carry the names the game code reads.
class Time {
public:
    static constexpr float kDefaultFixedDeltaTime = 0.0166667f;
    static constexpr float kDefaultMaximumDeltaTime = 1.0f / 3.0f;
    // Shortest fixed step accepted, so a careless setter cannot make a frame run millions of steps.
    static constexpr float kMinFixedDeltaTime = 0.0001f;
    // Highest time scale accepted, for the same reason.
    static constexpr float kMaxTimeScale = 100.0f;

    // Advances one frame by realSeconds of real time (negative or non-finite counts as 0) and
    // returns the number of fixed steps to run in it. The real time is clamped to
    // maximumDeltaTime before scaling, so a stall never turns into a burst of game time.
    int BeginFrame(double realSeconds);
    void BeginFixedStep();
    void EndFixedStep();

    // Scaled frame time in seconds; fixedDeltaTime while inside a fixed step.
    float deltaTime() const { return mInFixedTimeStep ? mFixedDeltaTime : mDeltaTime; }
    // Frame time before scaling (not clamped).
    float unscaledDeltaTime() const { return mUnscaledDeltaTime; }
    // Game time since start; inside a fixed step, the time of that step.
    double time() const { return mInFixedTimeStep ? mFixedTime : mTime; }
    double unscaledTime() const { return mUnscaledTime; }
    double realtimeSinceStartup() const { return mUnscaledTime; }
    double fixedTime() const { return mFixedTime; }
    float timeScale() const { return mTimeScale; }
    float fixedDeltaTime() const { return mFixedDeltaTime; }
    float maximumDeltaTime() const { return mMaximumDeltaTime; }
    int64_t frameCount() const { return mFrameCount; }
    bool inFixedTimeStep() const { return mInFixedTimeStep; }

    // Negative or non-finite scales are refused and leave the scale unchanged; above
    // kMaxTimeScale is clamped.
    void SetTimeScale(float scale);
    // Clamped to at least kMinFixedDeltaTime; non-finite values are refused. The change applies
    // from the next frame's step count; time already banked is kept.
    void SetFixedDeltaTime(float seconds);
    void SetMaximumDeltaTime(float seconds);

private:
    float mDeltaTime = 0.0f;
    float mUnscaledDeltaTime = 0.0f;
    double mTime = 0.0;
    double mUnscaledTime = 0.0;
    double mFixedTime = 0.0;
    float mTimeScale = 1.0f;
    float mFixedDeltaTime = kDefaultFixedDeltaTime;
    float mMaximumDeltaTime = kDefaultMaximumDeltaTime;
    int64_t mFrameCount = 0;
    bool mInFixedTimeStep = false;
    // Scaled seconds not yet consumed by fixed steps. Double, with a tolerance of a tiny fraction
    // of the step, so a frame as long as the step gives exactly one step every frame however
    // long the game runs, even when the step was computed in float.
    double mAccumulator = 0.0;
};

}  // namespace engine

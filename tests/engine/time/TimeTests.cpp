/*
 * Checks the frame clock that turns real frame durations into game time and a number of fixed
 * steps. BeginFrame caps the real duration, applies the time scale, adds the result to an
 * accumulator and returns how many whole steps it now holds. The caller then wraps each step in
 * BeginFixedStep and EndFixedStep, between which the time readings describe the step and not the
 * frame. Scale and step length persist between frames.
 */
#include "engine/time/Time.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::Time;

TEST(TimeTests, DefaultsMatchTheGame) {
    const Time time;
    EXPECT_FLOAT_EQ(time.fixedDeltaTime(), 0.0166667f);
    EXPECT_FLOAT_EQ(time.maximumDeltaTime(), 1.0f / 3.0f);
    EXPECT_EQ(time.timeScale(), 1.0f);
    EXPECT_EQ(time.frameCount(), 0);
    EXPECT_FALSE(time.inFixedTimeStep());
}

TEST(TimeTests, OneStepPerFrameForAMillionFrames) {
    // The headless loop's frame equals the default step; float error must never drop or add one.
    Time time;
    // Mismatches are counted and checked once, so a fault does not print up to a million failures.
    int wrong = 0;
    for (int frame = 0; frame < 1'000'000; ++frame) {
        if (time.BeginFrame(0.0166667) != 1) {
            ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(time.frameCount(), 1'000'000);
    EXPECT_NEAR(time.time(), 16666.7, 1e-6);
}

TEST(TimeTests, StepLengthFollowingTheScaleStillGivesOneStepPerFrame) {
    for (float scale : {0.25f, 0.5f, 0.7f, 1.3f, 2.0f}) {
        Time time;
        time.SetTimeScale(scale);
        // Step and scaled frame shrink or grow together, so the ratio stays 1. The scale is
        // applied in float here, and the rounding this brings must not cost a step.
        time.SetFixedDeltaTime(scale * 0.0166667f);
        int wrong = 0;
        for (int frame = 0; frame < 100'000; ++frame) {
            wrong += time.BeginFrame(0.0166667) != 1 ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0) << scale;
    }
}

TEST(TimeTests, StepCountFollowsTheScaledAccumulator) {
    struct Case {
        float scale;
        int frames;
        int expectedSteps;
        double expectedTime;
    };
    // 600 frames of 0.0166667 s are 10.00002 s of real time. At scale 0.5 that is 5.00001 s of
    // game time, or 300 steps; at scale 0 nothing accumulates.
    const std::vector<Case> cases = {
        {0.0f, 600, 0, 0.0},
        {0.5f, 600, 300, 5.00001},
        {1.0f, 600, 600, 10.00002},
        {2.0f, 600, 1200, 20.00004},
    };
    for (const Case& c : cases) {
        Time time;
        time.SetTimeScale(c.scale);
        int steps = 0;
        for (int frame = 0; frame < c.frames; ++frame) {
            steps += time.BeginFrame(0.0166667);
        }
        EXPECT_EQ(steps, c.expectedSteps) << c.scale;
        EXPECT_NEAR(time.time(), c.expectedTime, 1e-6) << c.scale;
        EXPECT_NEAR(time.unscaledTime(), 10.00002, 1e-6);
        EXPECT_FLOAT_EQ(time.deltaTime(), c.scale * 0.0166667f);
        EXPECT_FLOAT_EQ(time.unscaledDeltaTime(), 0.0166667f);
    }
}

TEST(TimeTests, PausedTimeBanksNothingAndResumesCleanly) {
    Time time;
    EXPECT_EQ(time.BeginFrame(0.01), 0);  // 10 ms banked
    time.SetTimeScale(0.0f);
    for (int frame = 0; frame < 100; ++frame) {
        EXPECT_EQ(time.BeginFrame(0.0166667), 0);
        EXPECT_EQ(time.deltaTime(), 0.0f);
    }
    time.SetTimeScale(1.0f);
    // 20 ms covers one step of 16.6667 ms. Had the pause discarded the first 10 ms, the answer
    // would be 0.
    EXPECT_EQ(time.BeginFrame(0.01), 1);  // the banked 10 ms plus 10 ms
}

TEST(TimeTests, LongFrameIsClampedBeforeScaling) {
    Time time;
    // 1/3 s of game time is just short of 20 default steps.
    EXPECT_EQ(time.BeginFrame(5.0), 19);
    EXPECT_FLOAT_EQ(time.deltaTime(), 1.0f / 3.0f);
    // The cap shortens only game time; the unscaled readings keep the full 5 s.
    EXPECT_FLOAT_EQ(time.unscaledDeltaTime(), 5.0f);
    EXPECT_DOUBLE_EQ(time.realtimeSinceStartup(), 5.0);

    // Binary-exact numbers from here on: 1/64 s steps, 1/4 s cap.
    Time exact;
    exact.SetFixedDeltaTime(1.0f / 64.0f);
    exact.SetMaximumDeltaTime(0.25f);
    // 0.25 s holds 16 steps of 1/64 s. At scale 2 the capped frame becomes 0.5 s and gives 32, for
    // a total of 0.75 s.
    EXPECT_EQ(exact.BeginFrame(2.0), 16);
    exact.SetTimeScale(2.0f);
    EXPECT_EQ(exact.BeginFrame(2.0), 32);  // the cap applies to real time, then the scale
    EXPECT_DOUBLE_EQ(exact.time(), 0.75);
    EXPECT_EQ(exact.BeginFrame(0.125), 16);
}

TEST(TimeTests, FixedStepReadsFixedDelta) {
    Time time;
    time.SetTimeScale(0.5f);
    // 0.1 s at half scale is 0.05 s, a hair less than 3 * 0.0166667 = 0.0500001, so the third step
    // depends on the tolerance.
    const int steps = time.BeginFrame(0.1);
    // 50 ms of game time is three 16.6667 ms steps within float error.
    ASSERT_EQ(steps, 3);
    for (int step = 0; step < steps; ++step) {
        time.BeginFixedStep();
        EXPECT_TRUE(time.inFixedTimeStep());
        EXPECT_FLOAT_EQ(time.deltaTime(), 0.0166667f);
        // Within a step, time() is the end of that step, not the end of the frame.
        EXPECT_NEAR(time.time(), (step + 1) * 0.0166667, 1e-7);
        time.EndFixedStep();
    }
    EXPECT_FALSE(time.inFixedTimeStep());
    // Leaving the last step brings back the frame's own scaled delta.
    EXPECT_FLOAT_EQ(time.deltaTime(), 0.05f);
    EXPECT_NEAR(time.fixedTime(), 3 * 0.0166667, 1e-7);
}

TEST(TimeTests, BadValuesAreRefused) {
    Time time;
    // Negative and NaN scales leave the old value in place, whereas a scale that is merely too
    // large is clamped.
    time.SetTimeScale(-1.0f);
    time.SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(time.timeScale(), 1.0f);
    time.SetTimeScale(1e30f);
    EXPECT_EQ(time.timeScale(), Time::kMaxTimeScale);
    time.SetTimeScale(1.0f);

    time.SetFixedDeltaTime(0.0f);
    EXPECT_EQ(time.fixedDeltaTime(), Time::kMinFixedDeltaTime);
    // Zero was raised to the minimum step; infinity is ignored, so that minimum remains.
    time.SetFixedDeltaTime(std::numeric_limits<float>::infinity());
    EXPECT_EQ(time.fixedDeltaTime(), Time::kMinFixedDeltaTime);
    time.SetFixedDeltaTime(0.02f);

    // A bad duration counts as a frame of no length: frameCount reaches 3 while time stays at 0.
    EXPECT_EQ(time.BeginFrame(-1.0), 0);
    EXPECT_EQ(time.BeginFrame(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(time.BeginFrame(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(time.time(), 0.0);
    EXPECT_EQ(time.frameCount(), 3);
}

}  // namespace

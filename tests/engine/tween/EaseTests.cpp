/*
 * Checks the named easing functions, which map progress from 0 to 1 onto a shaped value. The loops
 * walk the enum by number and test exact ends and name lookup for each ease, while tables hold
 * hand-computed values and the in/out symmetry. Progress is clamped before shaping, so bad input
 * lands on an end value.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::Ease;
using engine::Evaluate;

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // The cast relies on the enum values running from 0 to kEaseCount - 1 without gaps.
    for (int i = 0; i < engine::kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        // Compared exactly: the plain InExpo formula 2^(10t - 10) gives about 0.001 at 0, so the
        // ends must be pinned.
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << engine::EaseName(ease);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << engine::EaseName(ease);
        // Close to the ends the value is close to the end too (Circ is steepest there, a square root).
        EXPECT_NEAR(Evaluate(ease, 1e-4f), 0.0f, 0.02f) << engine::EaseName(ease);
        // InCirc at 0.9999 is about sqrt(0.0002) = 0.014 below 1, which still fits the tolerance
        // of 0.02.
        EXPECT_NEAR(Evaluate(ease, 1.0f - 1e-4f), 1.0f, 0.02f) << engine::EaseName(ease);
    }
}

TEST(EaseTest, KnownMidpoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Some rows traced: InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2. InBack at 0.5 is 2.70158 *
    // 0.125 - 1.70158 * 0.25 = -0.0877, below zero on purpose. OutElastic at 0.1 is 1 + 0.5 *
    // sin(30 degrees) = 1.25. InBounce at 0.5 is 1 - 0.765625, the OutBounce value mirrored.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(0.25f * 3.14159265f)},
        {Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, (1.0f - std::cos(0.25f * 3.14159265f)) / 2.0f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutCirc, 0.4f, 0.8f},
        {Ease::InOutCirc, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutElastic, 0.1f, 1.25f},
        {Ease::InElastic, 0.9f, -0.25f},
        {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f) << engine::EaseName(c.ease) << " at " << c.t;
    }
}

TEST(EaseTest, InAndOutAreMirrorImages) {
    const Ease pairs[][2] = {{Ease::InSine, Ease::OutSine},   {Ease::InQuad, Ease::OutQuad},
                             {Ease::InCubic, Ease::OutCubic}, {Ease::InQuart, Ease::OutQuart},
                             {Ease::InQuint, Ease::OutQuint}, {Ease::InExpo, Ease::OutExpo},
                             {Ease::InCirc, Ease::OutCirc},   {Ease::InBack, Ease::OutBack},
                             {Ease::InElastic, Ease::OutElastic}, {Ease::InBounce, Ease::OutBounce}};
    for (const auto& pair : pairs) {
        // For InQuad at 0.25 both sides are 0.0625, since OutQuad at 0.75 is 0.9375. Starting at
        // 0.05 keeps the samples between the pinned ends.
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            EXPECT_NEAR(Evaluate(pair[0], t), 1.0f - Evaluate(pair[1], 1.0f - t), 1e-4f)
                << engine::EaseName(pair[0]) << " at " << t;
        }
    }
}

TEST(EaseTest, ProgressOutsideTheUnitRangeIsClamped) {
    // Back and elastic eases leave the 0 to 1 range midway, so the clamp must act on the progress,
    // not on the result.
    EXPECT_EQ(Evaluate(Ease::OutBack, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(Ease::InBack, 2.0f), 1.0f);
    EXPECT_EQ(Evaluate(Ease::OutElastic, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(Evaluate(static_cast<Ease>(200), 0.4f), 0.4f); // an unknown value falls back to linear
}

TEST(EaseTest, NamesRoundTrip) {
    for (int i = 0; i < engine::kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        // An empty optional differs from any ease, so an unknown name fails here too.
        EXPECT_EQ(engine::EaseFromName(engine::EaseName(ease)), ease);
    }
    EXPECT_EQ(engine::EaseName(Ease::InOutBack), "InOutBack");
    // Lookup is case-sensitive.
    EXPECT_FALSE(engine::EaseFromName("outcubic").has_value());
    EXPECT_FALSE(engine::EaseFromName("").has_value());
}

} // namespace

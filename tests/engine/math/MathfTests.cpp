/*
 * Pins down the scalar helpers in Mathf with tables of inputs and expected results, and with
 * longer runs for behaviour that one call cannot show. The table tests call through function
 * pointers and print the case name on failure. The SmoothDamp tests feed each result and the
 * velocity back into the next call, so their steps depend on order. The PerlinNoise tests sample
 * many points to check range, spread, continuity and period rather than exact values.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

using engine::Mathf;

// One row for a helper of the form f(A, B, C). Captureless lambdas convert to this pointer type,
// which is how Clamp fits in the same table.
struct ScalarCase {
    const char* Name;
    float (*Function)(float, float, float);
    float A, B, C;
    float Expected;
};

// InverseLerp works on a reversed range: (3.5 - 4) / (2 - 4) = 0.25, while an empty range gives 0
// instead of dividing by zero. LerpAngle from 350 to 10 goes +20 the short way, and half of that
// gives 360, which is not wrapped to 0.
TEST(MathfTests, ThreeArgumentHelpers) {
    const ScalarCase cases[] = {
        {"Lerp middle", Mathf::Lerp, 2.0f, 4.0f, 0.5f, 3.0f},
        {"Lerp clamps above", Mathf::Lerp, 2.0f, 4.0f, 1.5f, 4.0f},
        {"Lerp clamps below", Mathf::Lerp, 2.0f, 4.0f, -1.0f, 2.0f},
        {"LerpUnclamped extrapolates", Mathf::LerpUnclamped, 2.0f, 4.0f, 1.5f, 5.0f},
        {"LerpUnclamped backwards", Mathf::LerpUnclamped, 2.0f, 4.0f, -1.0f, 0.0f},
        {"InverseLerp middle", Mathf::InverseLerp, 2.0f, 4.0f, 3.0f, 0.5f},
        {"InverseLerp reversed range", Mathf::InverseLerp, 4.0f, 2.0f, 3.5f, 0.25f},
        {"InverseLerp clamps", Mathf::InverseLerp, 2.0f, 4.0f, 9.0f, 1.0f},
        {"InverseLerp empty range", Mathf::InverseLerp, 2.0f, 2.0f, 2.0f, 0.0f},
        {"Clamp inside", [](float v, float a, float b) { return Mathf::Clamp(v, a, b); }, 0.5f, 0.0f, 1.0f, 0.5f},
        {"Clamp low", [](float v, float a, float b) { return Mathf::Clamp(v, a, b); }, -3.0f, -1.0f, 1.0f, -1.0f},
        {"Clamp high", [](float v, float a, float b) { return Mathf::Clamp(v, a, b); }, 3.0f, -1.0f, 1.0f, 1.0f},
        {"MoveTowards steps", Mathf::MoveTowards, 0.0f, 10.0f, 3.0f, 3.0f},
        {"MoveTowards down", Mathf::MoveTowards, 10.0f, 0.0f, 3.0f, 7.0f},
        {"MoveTowards never passes", Mathf::MoveTowards, 9.0f, 10.0f, 3.0f, 10.0f},
        {"MoveTowards negative delta backs off", Mathf::MoveTowards, 5.0f, 10.0f, -1.0f, 4.0f},
        {"LerpAngle across 360", Mathf::LerpAngle, 350.0f, 10.0f, 0.5f, 360.0f},
        {"MoveTowardsAngle across 0", Mathf::MoveTowardsAngle, 10.0f, 350.0f, 5.0f, 5.0f},
    };
    for (const ScalarCase& c : cases) {
        EXPECT_NEAR(c.Function(c.A, c.B, c.C), c.Expected, 1e-5f) << c.Name;
    }
}

// PingPong has a period of twice the length: with length 3, 4 has turned back to 2 and 7 is 1 into
// the next rise. DeltaAngle drops whole turns, so 1090 = 3 * 360 + 10 gives 10, and an exact half
// turn comes out as +180.
TEST(MathfTests, WrappingAndAngles) {
    struct Case {
        const char* Name;
        float (*Function)(float, float);
        float A, B;
        float Expected;
    };
    const Case cases[] = {
        {"Repeat inside", Mathf::Repeat, 2.5f, 3.0f, 2.5f},
        {"Repeat wraps", Mathf::Repeat, 7.0f, 3.0f, 1.0f},
        {"Repeat negative", Mathf::Repeat, -1.0f, 3.0f, 2.0f},
        {"Repeat at length", Mathf::Repeat, 3.0f, 3.0f, 0.0f},
        {"PingPong rising", Mathf::PingPong, 1.0f, 3.0f, 1.0f},
        {"PingPong falling", Mathf::PingPong, 4.0f, 3.0f, 2.0f},
        {"PingPong second rise", Mathf::PingPong, 7.0f, 3.0f, 1.0f},
        {"DeltaAngle short way", Mathf::DeltaAngle, 350.0f, 10.0f, 20.0f},
        {"DeltaAngle backwards", Mathf::DeltaAngle, 10.0f, 350.0f, -20.0f},
        {"DeltaAngle many turns", Mathf::DeltaAngle, 0.0f, 1090.0f, 10.0f},
        {"DeltaAngle half turn", Mathf::DeltaAngle, 0.0f, 180.0f, 180.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.Function(c.A, c.B), c.Expected, 1e-4f) << c.Name;
    }
}

TEST(MathfTests, RoundingSendsHalvesToEven) {
    const struct {
        float Value;
        int Expected;
    } cases[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2},   {3.5f, 4},  {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},
                 {2.4999f, 2}, {2.5001f, 3}, {-2.6f, -3}, {7.0f, 7}, {0.0f, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.Value), c.Expected) << c.Value;
        EXPECT_EQ(Mathf::Round(c.Value), static_cast<float>(c.Expected)) << c.Value;
    }
    // NaN and values outside int's range have defined results here, whereas a plain cast from
    // float to int would be undefined behaviour.
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::RoundToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(0.1f), 1);
}

// The tolerance grows with the operands: 0.5 is accepted at 1e6 but 0.00001 is refused at 1. It
// shrinks towards zero as well, so 1e-30 does not count as equal to 0.
TEST(MathfTests, ApproximatelyIsRelative) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
}

TEST(MathfTests, SmoothDampSettlesWithoutOvershoot) {
    float velocity = 0.0f;
    float value = 0.0f;
    float previous = value;
    bool movedEveryStep = true;
    // The velocity is passed by reference and carries the motion between calls. Sixty steps of
    // 1/60 make one second, a little over three smoothing times of 0.3.
    for (int i = 0; i < 60; ++i) {
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, 1e9f, 1.0f / 60.0f);
        EXPECT_LE(value, 10.0f);
        movedEveryStep = movedEveryStep && value > previous;
        previous = value;
    }
    EXPECT_TRUE(movedEveryStep);
    // After about three smoothing times the spring is within a few percent of the target.
    EXPECT_GT(value, 9.5f);
    for (int i = 0; i < 600; ++i) value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, 1e9f, 1.0f / 60.0f);
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-2f);
}

TEST(MathfTests, SmoothDampHonoursMaxSpeedAndZeroStep) {
    float velocity = 0.0f;
    float value = 0.0f;
    for (int i = 0; i < 30; ++i) {
        const float next = Mathf::SmoothDamp(value, 1000.0f, velocity, 0.5f, 2.0f, 0.1f);
        // At speed 2 a step of 0.1 may cover at most 0.2; the extra 1e-4 allows for rounding.
        EXPECT_LE(next - value, 2.0f * 0.1f + 1e-4f);
        value = next;
    }
    // A zero time step must return the current value and leave the velocity as it was.
    velocity = 3.0f;
    EXPECT_EQ(Mathf::SmoothDamp(5.0f, 10.0f, velocity, 0.3f, 1e9f, 0.0f), 5.0f);
    EXPECT_EQ(velocity, 3.0f);
    // A huge step lands at the target, never past it.
    velocity = 0.0f;
    const float landed = Mathf::SmoothDamp(0.0f, 1.0f, velocity, 0.01f, 1e9f, 10.0f);
    EXPECT_LE(landed, 1.0f);
    EXPECT_NEAR(landed, 1.0f, 1e-5f);
}

TEST(MathfTests, PerlinNoiseIsBoundedSmoothAndFixed) {
    std::set<int> buckets;
    // Both start at the opposite end of the range, so the first sample replaces them.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 4000; ++i) {
        const float x = -50.0f + static_cast<float>(i) * 0.0371f;
        const float y = 13.0f - static_cast<float>(i) * 0.0193f;
        const float n = Mathf::PerlinNoise(x, y);
        ASSERT_GE(n, 0.0f);
        ASSERT_LE(n, 1.0f);
        lowest = std::min(lowest, n);
        highest = std::max(highest, n);
        // Tenths of the range; at least 8 must be hit, so noise that stays near the middle fails.
        buckets.insert(static_cast<int>(n * 10.0f));
        // Continuity: a tiny move gives a tiny change.
        EXPECT_NEAR(Mathf::PerlinNoise(x + 1e-3f, y), n, 5e-3f);
    }
    EXPECT_LT(lowest, 0.2f);
    EXPECT_GT(highest, 0.8f);
    EXPECT_GE(buckets.size(), 8u);
    // Lattice points are the zero crossings of gradient noise.
    for (float x : {0.0f, 3.0f, -7.0f, 255.0f, 256.0f, 1000.0f}) EXPECT_FLOAT_EQ(Mathf::PerlinNoise(x, 2.0f), 0.5f);
    // The table is fixed, so these values hold on every run and machine.
    EXPECT_EQ(Mathf::PerlinNoise(0.3f, 0.7f), Mathf::PerlinNoise(0.3f, 0.7f));
    EXPECT_NE(Mathf::PerlinNoise(0.3f, 0.7f), Mathf::PerlinNoise(0.7f, 0.3f));
    EXPECT_EQ(Mathf::PerlinNoise(std::numeric_limits<float>::infinity(), 0.0f), 0.5f);
    // Near 1e7 floats are a whole unit apart, so the 0.5 is rounded away; just the range is
    // checked.
    const float far = Mathf::PerlinNoise(1e7f + 0.5f, -3e6f + 0.25f);
    EXPECT_GE(far, 0.0f);
    EXPECT_LE(far, 1.0f);
}

TEST(MathfTests, PerlinNoiseSlicesAlongAnAxisVaryInEveryCell) {
    // The camera shake walks noise(x, 0) and noise(0, y); a flat cell there would freeze it.
    for (int cell = -3; cell < 256; ++cell) {
        float deviationX = 0.0f;
        float deviationY = 0.0f;
        // One of the four samples leaving 0.5 is enough, because noise may cross the middle inside
        // a cell.
        for (float f : {0.2f, 0.35f, 0.65f, 0.8f}) {
            deviationX = std::max(deviationX, std::fabs(Mathf::PerlinNoise(static_cast<float>(cell) + f, 0.0f) - 0.5f));
            deviationY = std::max(deviationY, std::fabs(Mathf::PerlinNoise(0.0f, static_cast<float>(cell) + f) - 0.5f));
        }
        EXPECT_GT(deviationX, 0.02f) << cell;
        EXPECT_GT(deviationY, 0.02f) << cell;
    }
}

// The tolerance is needed because x + 256 loses low bits: floats there are about 3e-5 apart, so
// 1.6 + 256 is not exact.
TEST(MathfTests, PerlinNoiseRepeatsEvery256Cells) {
    for (float x : {0.25f, 1.6f, 17.9f}) {
        EXPECT_NEAR(Mathf::PerlinNoise(x, 0.4f), Mathf::PerlinNoise(x + 256.0f, 0.4f), 1e-4f);
        EXPECT_NEAR(Mathf::PerlinNoise(x - 256.0f, 0.4f), Mathf::PerlinNoise(x, 0.4f), 1e-4f);
    }
}

} // namespace

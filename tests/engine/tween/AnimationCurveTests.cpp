/*
 * Checks a keyframe curve that turns a time into a value by Hermite interpolation between
 * neighbouring keys. Keys come from a constructor list, JSON text or a parsed JSON value; the
 * constructor sorts them by time and drops non-finite ones before Evaluate picks a segment.
 * Outside the keys the value is held at the nearest end, and malformed JSON gives an empty
 * optional rather than an exception.
 */
#include "engine/tween/AnimationCurve.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurveTest, DefaultIsLinearFromZeroToOneAndClamped) {
    const AnimationCurve curve;
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        EXPECT_NEAR(curve.Evaluate(t), t, 1e-6f);
    }
    EXPECT_EQ(curve.Evaluate(-3.0f), 0.0f);
    EXPECT_EQ(curve.Evaluate(4.0f), 1.0f);
    // NaN compares false with every key time, so it needs a defined answer; here it is the start
    // value.
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(AnimationCurveTest, HermiteSegmentsUseTheTangentsScaledByTheSegmentLength) {
    // Flat tangents make a smoothstep: h01(s) = 3s^2 - 2s^3.
    const AnimationCurve flat({{0.0f, 0.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 0.0f, 0.0f}});
    // Time 0.5 in a segment 2 long is s = 0.25, so h01 = 0.1875 - 0.03125 = 0.15625, scaled by the
    // rise of 4.
    EXPECT_NEAR(flat.Evaluate(0.5f), 4.0f * 0.15625f, 1e-5f);
    EXPECT_NEAR(flat.Evaluate(1.0f), 2.0f, 1e-5f);
    // A steep start tangent bulges above the line: s=0.5, span 1: h10 = 0.125, 0.125 * 4 = 0.5.
    const AnimationCurve bulge({{0.0f, 0.0f, 0.0f, 4.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    EXPECT_NEAR(bulge.Evaluate(0.5f), 0.5f + 0.5f, 1e-5f);
    // Three keys: each segment is evaluated on its own, and keys are hit exactly.
    const AnimationCurve hill({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    EXPECT_EQ(hill.Evaluate(0.5f), 1.0f);
    EXPECT_NEAR(hill.Evaluate(0.25f), 0.5f, 1e-5f);
    EXPECT_NEAR(hill.Evaluate(0.75f), 0.5f, 1e-5f);
}

TEST(AnimationCurveTest, KeysAreSortedAndBadKeysDropped) {
    const float inf = std::numeric_limits<float>::infinity();
    // Braces hold time, value, in tangent and out tangent. The NaN time and the infinite value are
    // dropped, and the other two end up in time order.
    const AnimationCurve curve({{1.0f, 10.0f, 0.0f, 0.0f},
                                {std::numeric_limits<float>::quiet_NaN(), 5.0f, 0.0f, 0.0f},
                                {0.0f, 0.0f, 0.0f, 0.0f},
                                {0.5f, inf, 0.0f, 0.0f}});
    ASSERT_EQ(curve.Keys().size(), 2u);
    EXPECT_EQ(curve.Keys()[0].Time, 0.0f);
    EXPECT_EQ(curve.Keys()[1].Time, 1.0f);
}

TEST(AnimationCurveTest, InfiniteTangentHoldsTheValueAsAStep) {
    const float inf = std::numeric_limits<float>::infinity();
    // The infinite tangents belong to the first segment, so it holds 1. The second segment has
    // finite tangents and interpolates from 2 to 3.
    const AnimationCurve steps({{0.0f, 1.0f, 0.0f, inf}, {0.5f, 2.0f, inf, 0.0f}, {1.0f, 3.0f, 0.0f, 0.0f}});
    EXPECT_EQ(steps.Evaluate(0.49f), 1.0f);
    // The key's own time already belongs to the new value.
    EXPECT_EQ(steps.Evaluate(0.5f), 2.0f);
    EXPECT_GT(steps.Evaluate(0.75f), 2.0f);
}

TEST(AnimationCurveTest, EmptyAndSingleKeyCurves) {
    const AnimationCurve empty(std::vector<Keyframe>{});
    EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
    // The tangents of 1 are not extended past the key, so a lone key gives a constant.
    const AnimationCurve single({{0.3f, 7.0f, 1.0f, 1.0f}});
    EXPECT_EQ(single.Evaluate(0.0f), 7.0f);
    EXPECT_EQ(single.Evaluate(0.9f), 7.0f);
}

TEST(AnimationCurveTest, ReadsJsonArraysAndObjects) {
    // A key may be a pair, four numbers or an object; a pair gets zero tangents.
    const auto curve = AnimationCurve::Parse(
        R"([[0, 0], {"time": 0.5, "value": 2, "inTangent": 1, "outTangent": -1}, [1, 1, 0.5, 0.25]])");
    ASSERT_TRUE(curve.has_value());
    EXPECT_EQ(curve->Keys(), (std::vector<Keyframe>{{0, 0, 0, 0}, {0.5f, 2, 1, -1}, {1, 1, 0.5f, 0.25f}}));
    const auto fromValue = AnimationCurve::FromJson(nlohmann::json::array({{0, 1}, {1, 0}}));
    ASSERT_TRUE(fromValue.has_value());
    EXPECT_NEAR(fromValue->Evaluate(0.5f), 0.5f, 1e-6f);
}

TEST(AnimationCurveTest, RejectsMalformedJsonWithoutThrowing) {
    const char* cases[] = {
        "",
        "not json",
        "{\"time\": 0, \"value\": 1}",    // not an array of keys
        "[[0]]",                           // too short
        "[[0, 1, 2]]",                     // three numbers
        "[[0, \"a\"]]",                    // not a number
        "[{\"time\": 0}]",                 // no value
        "[{\"time\": 0, \"value\": 1, \"inTangent\": true}]",
        "[[1e300, 0]]",                    // a time out of float range
        "[7]",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(AnimationCurve::Parse(text).has_value()) << text;
    }
    // Unlike empty text, an empty array is valid and yields a curve without keys.
    const auto empty = AnimationCurve::Parse("[]");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->Keys().empty());
}

} // namespace

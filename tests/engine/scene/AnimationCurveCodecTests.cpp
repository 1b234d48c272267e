// An AnimationCurve as a template field: authored keys load, a malformed curve is logged and the
// field keeps its linear default, and a written curve (steps included) reads back the same.
#include "engine/scene/AnimationCurveCodec.h"

#include "engine/assets/FieldSet.h"
#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Mover {
    engine::AnimationCurve curve;
    static void DeclareFields(engine::FieldSet<Mover>& fields) { fields.Add("curve", &Mover::curve); }
};

engine::LoadContext Context() {
    engine::LoadContext ctx;
    ctx.file = "Objects/Mover.json";
    return ctx;
}

// The two evaluated times tell the outcomes apart: the default line gives 0.25 and 1, while the
// authored keys end at 2. Where a curve is malformed, the good keys before the bad one are dropped
// too, so the field is never left half loaded.
TEST(AnimationCurveCodecTests, LoadsAuthoredKeysOrKeepsTheLinearDefault) {
    struct Case {
        const char* name;
        const char* json;
        int errors;
        float at25, at100;
    };
    const Case cases[] = {
        {"absent: linear 0 to 1", R"({})", 0, 0.25f, 1.0f},
        {"ease keys", R"({"curve": [[0, 0, 0, 0], {"time": 1, "value": 2}]})", 0, 0.3125f, 2.0f},
        {"not an array", R"({"curve": "linear"})", 1, 0.25f, 1.0f},
        {"a key without a value", R"({"curve": [[0, 0], [1]]})", 1, 0.25f, 1.0f},
    };
    // The ease case can be worked by hand. With zero slopes at both ends, the share covered at
    // 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625, and times the end value 2 that is 0.3125.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        engine::LoadContext ctx = Context();
        Mover mover;
        engine::ReadFields(nlohmann::json::parse(c.json), mover, ctx);
        EXPECT_EQ(ctx.errors, c.errors);
        EXPECT_EQ(log.Lines().size(), static_cast<std::size_t>(c.errors));
        EXPECT_NEAR(mover.curve.Evaluate(0.25f), c.at25, 1e-5f);
        EXPECT_NEAR(mover.curve.Evaluate(1.0f), c.at100, 1e-5f);
    }
}

TEST(AnimationCurveCodecTests, AWrittenCurveReadsBackTheSameStepsIncluded) {
    const float inf = std::numeric_limits<float>::infinity();
    // The infinite slopes between the first two keys make that stretch a step: the value holds 0
    // until the key at 0.5, so 0.25 gives 0 and not a blend.
    const engine::AnimationCurve curve({{0.0f, 0.0f, 0.0f, inf}, {0.5f, 1.0f, -inf, 2.0f}, {1.0f, 0.5f, 0.0f, 0.0f}});
    const nlohmann::json written = engine::FieldCodec<engine::AnimationCurve>::Write(curve);
    engine::LoadContext ctx = Context();
    engine::AnimationCurve back;
    // Going through text matters: JSON has no infinity and the library dumps a non-finite number
    // as null, so slopes written as plain numbers would be lost here.
    ASSERT_TRUE(engine::FieldCodec<engine::AnimationCurve>::Read(nlohmann::json::parse(written.dump()), back, ctx));
    EXPECT_EQ(back.Keys(), curve.Keys());
    EXPECT_EQ(back.Evaluate(0.25f), 0.0f);
}

} // namespace

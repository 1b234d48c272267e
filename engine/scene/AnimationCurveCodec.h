#pragma once

#include "engine/assets/FieldCodec.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {

// An AnimationCurve as a template field: the JSON array of keys AnimationCurve::FromJson reads.
// A malformed curve is rejected (logged with its field) and the field keeps its value, by default
// linear from (0, 0) to (1, 1).
template <>
struct FieldCodec<AnimationCurve> {
    static bool Read(const nlohmann::json& value, AnimationCurve& out, LoadContext& ctx);
    // Keys as [time, value, inTangent, outTangent]; an infinite tangent (a step) is written as a
    // number beyond float range, which reads back as infinite.
    static nlohmann::json Write(const AnimationCurve& value);
};

} // namespace engine

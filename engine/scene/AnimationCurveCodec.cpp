/*
 * Converts an AnimationCurve to and from JSON, leaving parsing and validation to
 * AnimationCurve::FromJson and writing each key as four numbers.
 */
#include "engine/scene/AnimationCurveCodec.h"

#include <cmath>

namespace engine {

namespace {

// JSON has no infinity, so the sign of a step is carried by a finite double above the float
// maximum of about 3.4e38.
nlohmann::json TangentJson(float tangent) {
    constexpr double kBeyondFloat = 1e39;
    if (std::isinf(tangent)) return tangent > 0.0f ? kBeyondFloat : -kBeyondFloat;
    return tangent;
}

} // namespace

bool FieldCodec<AnimationCurve>::Read(const nlohmann::json& value, AnimationCurve& out, LoadContext& /*ctx*/) {
    std::optional<AnimationCurve> curve = AnimationCurve::FromJson(value);
    // Returning before the assignment leaves out as it was.
    if (!curve) return false;
    out = std::move(*curve);
    return true;
}

nlohmann::json FieldCodec<AnimationCurve>::Write(const AnimationCurve& value) {
    nlohmann::json keys = nlohmann::json::array();
    for (const Keyframe& key : value.Keys()) {
        keys.push_back({key.Time, key.Value, TangentJson(key.InTangent), TangentJson(key.OutTangent)});
    }
    return keys;
}

} // namespace engine

#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// One key of an AnimationCurve. Tangents are slopes (value per unit of time); an infinite tangent
// on either side of a segment holds the left key's value over it (a step).
struct Keyframe {
    float Time = 0.0f;
    float Value = 0.0f;
    float InTangent = 0.0f;
    float OutTangent = 0.0f;

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

// An authored curve (cubic Hermite between keys), used as a tween's easing and by components
// that shape a value over 0..1. Evaluation is clamped: before the first key it is the first value,
// after the last key the last value.
class AnimationCurve {
public:
    // Linear from (0, 0) to (1, 1).
    AnimationCurve();
    // Keys are sorted by time (stable, so equal times keep their order: a jump). Keys with a
    // non-finite time or value are dropped. No keys evaluates to 0, one key to its value.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // From a JSON array of keys, each [time, value], [time, value, inTangent, outTangent] or
    // {"time", "value", "inTangent", "outTangent"} (tangents default to 0). Nothing if the shape or
    // a number is wrong; never throws.
    [[nodiscard]] static std::optional<AnimationCurve> FromJson(const nlohmann::json& keys);
    // The same from JSON text.
    [[nodiscard]] static std::optional<AnimationCurve> Parse(std::string_view text);

    [[nodiscard]] float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return mKeys; }
    // Keeps room for this many keys, so assigning a curve of up to that many keys does not allocate.
    void Reserve(std::size_t keyCount) { mKeys.reserve(keyCount); }

private:
    std::vector<Keyframe> mKeys;
};

} // namespace engine

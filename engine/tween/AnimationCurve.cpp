/*
 * Turns authored keys into a curve and samples it. Text is parsed to JSON, each JSON key is read
 * into a Keyframe, and the constructor sorts the result, which is the order Evaluate's binary
 * search depends on. Loading is strict and rejects the whole curve for one bad key, while building
 * from a vector just drops keys it cannot place.
 */
#include "engine/tween/AnimationCurve.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Leaves out untouched on failure. Infinity passes, because a tangent may be infinite to mark a
// step; FromJson checks times and values for it separately.
bool ReadNumber(const nlohmann::json& value, float& out) {
    if (!value.is_number()) {
        return false;
    }
    const double number = value.get<double>();
    if (std::isnan(number)) {
        return false;
    }
    // Out of float range becomes infinity explicitly: a plain conversion would be undefined.
    constexpr double kMax = std::numeric_limits<float>::max();
    out = number > kMax    ? std::numeric_limits<float>::infinity()
          : number < -kMax ? -std::numeric_limits<float>::infinity()
                           : static_cast<float>(number);
    return true;
}

std::optional<Keyframe> ReadKey(const nlohmann::json& key) {
    Keyframe frame;
    if (key.is_array()) {
        if (key.size() != 2 && key.size() != 4) {
            return std::nullopt;
        }
        if (!ReadNumber(key[0], frame.Time) || !ReadNumber(key[1], frame.Value)) {
            return std::nullopt;
        }
        if (key.size() == 4 && (!ReadNumber(key[2], frame.InTangent) || !ReadNumber(key[3], frame.OutTangent))) {
            return std::nullopt;
        }
        return frame;
    }
    if (key.is_object()) {
        const auto time = key.find("time");
        const auto value = key.find("value");
        if (time == key.end() || value == key.end() || !ReadNumber(*time, frame.Time) ||
            !ReadNumber(*value, frame.Value)) {
            return std::nullopt;
        }
        // A missing tangent keeps the default 0, but one that is present and not a number rejects
        // the key.
        if (const auto in = key.find("inTangent"); in != key.end() && !ReadNumber(*in, frame.InTangent)) {
            return std::nullopt;
        }
        if (const auto out = key.find("outTangent"); out != key.end() && !ReadNumber(*out, frame.OutTangent)) {
            return std::nullopt;
        }
        return frame;
    }
    return std::nullopt;
}

} // namespace

AnimationCurve::AnimationCurve() : mKeys{{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}} {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : mKeys(std::move(keys)) {
    // This must come before the sort: a NaN time would break the strict ordering that stable_sort
    // requires.
    std::erase_if(mKeys, [](const Keyframe& k) { return !std::isfinite(k.Time) || !std::isfinite(k.Value); });
    std::stable_sort(mKeys.begin(), mKeys.end(), [](const Keyframe& a, const Keyframe& b) { return a.Time < b.Time; });
}

std::optional<AnimationCurve> AnimationCurve::FromJson(const nlohmann::json& keys) {
    if (!keys.is_array()) {
        return std::nullopt;
    }
    std::vector<Keyframe> frames;
    frames.reserve(keys.size());
    for (const nlohmann::json& key : keys) {
        std::optional<Keyframe> frame = ReadKey(key);
        if (!frame || !std::isfinite(frame->Time) || !std::isfinite(frame->Value)) {
            return std::nullopt;
        }
        frames.push_back(*frame);
    }
    return AnimationCurve(std::move(frames));
}

std::optional<AnimationCurve> AnimationCurve::Parse(std::string_view text) {
    // With exceptions turned off, malformed text gives a discarded value instead of throwing.
    const nlohmann::json keys = nlohmann::json::parse(text, nullptr, false);
    if (keys.is_discarded()) {
        return std::nullopt;
    }
    return FromJson(keys);
}

float AnimationCurve::Evaluate(float time) const {
    if (mKeys.empty()) {
        return 0.0f;
    }
    if (!(time > mKeys.front().Time)) { // also catches NaN
        return mKeys.front().Value;
    }
    if (time >= mKeys.back().Time) {
        return mKeys.back().Value;
    }
    // The first key after time; the segment starts one before it.
    const auto next = std::upper_bound(mKeys.begin(), mKeys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.Time; });
    // The two early returns guarantee a key on each side. With equal times the search passes them
    // all: for keys at 0, 1, 1, 2 and time 1, a is the second key at 1, so the jump has already
    // happened and span is above 0.
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.Time - a.Time;
    if (!std::isfinite(a.OutTangent) || !std::isfinite(b.InTangent)) {
        return a.Value;
    }
    // Tangents are slopes per unit of time, so they are multiplied by span to fit s, which runs
    // over 0..1. For keys (0, 0) and (2, 4) with zero tangents, time 0.5 gives s = 0.25, h01 =
    // 0.15625 and a value of 0.625.
    const float s = (time - a.Time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.Value + h10 * span * a.OutTangent + h01 * b.Value + h11 * span * b.InTangent;
}

} // namespace engine

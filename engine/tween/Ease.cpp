/*
 * Computes easing curves from closed formulas and converts eases to and from their names. Evaluate
 * settles both ends first, so the formulas in its switch only see t strictly between 0 and 1. Many
 * Out and InOut forms are the In form mirrored or halved, and the bounce family is built on one
 * helper. Everything here is stateless.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Overshoot of the Back eases (about 10 %), and its scaled form for InOutBack.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackOvershootInOut = kBackOvershoot * 1.525f;
// Angular steps of the Elastic eases: periods of 0.3 (single) and 0.45 (in-out).
constexpr float kElasticStep = 2.0f * kPi / 3.0f;
constexpr float kElasticStepInOut = 2.0f * kPi / 4.5f;

// The order must match the enum, since EaseName and EaseFromName cast directly between an index
// here and an enumerator. A name out of place would silently select another ease.
constexpr std::array<std::string_view, kEaseCount> kNames{
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

// Four parabolas of the same steepness, each shifted to its own centre and raised so that
// neighbours meet at 1. For t = 0.5 the second one applies: t becomes about -0.0455, and 7.5625 *
// t * t + 0.75 gives 0.765625.
float OutBounce(float t) {
    constexpr float kScale = 7.5625f;
    constexpr float kWidth = 2.75f;
    if (t < 1.0f / kWidth) {
        return kScale * t * t;
    }
    if (t < 2.0f / kWidth) {
        t -= 1.5f / kWidth;
        return kScale * t * t + 0.75f;
    }
    if (t < 2.5f / kWidth) {
        t -= 2.25f / kWidth;
        return kScale * t * t + 0.9375f;
    }
    t -= 2.625f / kWidth;
    return kScale * t * t + 0.984375f;
}

// The In form of a power ease and its mirrored Out and InOut forms.
float InPow(float t, int power) {
    float result = 1.0f;
    for (int i = 0; i < power; ++i) {
        result *= t;
    }
    return result;
}
float OutPow(float t, int power) { return 1.0f - InPow(1.0f - t, power); }
float InOutPow(float t, int power) {
    // Each half is the In form at double speed and half height, the second one turned around. With
    // power 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    return t < 0.5f ? InPow(2.0f * t, power) / 2.0f : 1.0f - InPow(2.0f - 2.0f * t, power) / 2.0f;
}

} // namespace

float Evaluate(Ease ease, float t) {
    // Written as a negation so that NaN also lands here. The exact ends matter because some
    // formulas miss them: InExpo at 0 would give 2^-10, about 0.001, instead of 0.
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
        return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
        return InPow(t, 2);
    case Ease::OutQuad:
        return OutPow(t, 2);
    case Ease::InOutQuad:
        return InOutPow(t, 2);
    case Ease::InCubic:
        return InPow(t, 3);
    case Ease::OutCubic:
        return OutPow(t, 3);
    case Ease::InOutCubic:
        return InOutPow(t, 3);
    case Ease::InQuart:
        return InPow(t, 4);
    case Ease::OutQuart:
        return OutPow(t, 4);
    case Ease::InOutQuart:
        return InOutPow(t, 4);
    case Ease::InQuint:
        return InPow(t, 5);
    case Ease::OutQuint:
        return OutPow(t, 5);
    case Ease::InOutQuint:
        return InOutPow(t, 5);
    case Ease::InExpo:
        return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t)) + 1.0f) / 2.0f;
    case Ease::InBack:
        return (kBackOvershoot + 1.0f) * t * t * t - kBackOvershoot * t * t;
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + (kBackOvershoot + 1.0f) * u * u * u + kBackOvershoot * u * u;
    }
    // u runs from 0 to 1 in the first half and from -1 to 0 in the second, so both halves share
    // one cubic shape. At t = 0.25, u is 0.5 and the result is about -0.1, the dip below the
    // start.
    case Ease::InOutBack: {
        constexpr float c = kBackOvershootInOut;
        if (t < 0.5f) {
            const float u = 2.0f * t;
            return u * u * ((c + 1.0f) * u - c) / 2.0f;
        }
        const float u = 2.0f * t - 2.0f;
        return (u * u * ((c + 1.0f) * u + c) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
        // A growing power of two scales a sine wave. The 10.75 shift puts the sine at -1 when t
        // reaches 1, so the negated product arrives at 1.
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElasticStep);
    case Ease::OutElastic:
        return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElasticStep) + 1.0f;
    case Ease::InOutElastic:
        return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticStepInOut)) / 2.0f
                        : std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticStepInOut) / 2.0f + 1.0f;
    case Ease::InBounce:
        // The bounce played backwards and upside down: t = 0.5 gives 1 - 0.765625 = 0.234375.
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enum, which then behaves as Linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    const auto index = static_cast<std::size_t>(ease);
    // A value cast from outside the enum yields an empty name rather than a read past the table.
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<Ease>(i);
        }
    }
    return std::nullopt;
}

} // namespace engine

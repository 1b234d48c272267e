#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// The standard easing set (Robert Penner's equations), by name. Every ease maps 0 to 0 and 1 to 1;
// Back and Elastic overshoot in between.
enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Eased progress for t in [0, 1]; t outside is clamped, and NaN counts as 0.
[[nodiscard]] float Evaluate(Ease ease, float t);

// The enumerator's name ("OutCubic"), for content files and logs.
[[nodiscard]] std::string_view EaseName(Ease ease);
// The ease of that exact name, or nothing.
[[nodiscard]] std::optional<Ease> EaseFromName(std::string_view name);

} // namespace engine

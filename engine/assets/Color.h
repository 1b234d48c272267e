#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

namespace engine {

// An RGBA colour with components in 0..1, as content and materials use it. A default colour is
// opaque white, the neutral tint.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    static constexpr Color FromBytes(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                     std::uint8_t alpha = 255) {
        return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
    }
    // "#rrggbb" or "#rrggbbaa", hex digits in either case; nothing for any other text.
    [[nodiscard]] static std::optional<Color> FromHex(std::string_view text);
    // "#rrggbbaa" in lower case, components clamped to 0..1 and rounded to bytes.
    [[nodiscard]] std::string ToHex() const;

    [[nodiscard]] constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Component-wise; t is not clamped.
    [[nodiscard]] static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }

    [[nodiscard]] glm::vec4 ToVec4() const { return {r, g, b, a}; }
    [[nodiscard]] static Color FromVec4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine

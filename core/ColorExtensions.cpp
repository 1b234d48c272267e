/*
 * Converts a colour to hue, saturation and value, scales the value and converts back, leaving hue
 * and saturation as they were.
 */
#include "core/ColorExtensions.h"

#include <algorithm>
#include <cmath>

engine::Color ColorExtensions::ColorLightness(const engine::Color& color, float factor) {
    const float maxChannel = std::max({color.r, color.g, color.b});
    const float minChannel = std::min({color.r, color.g, color.b});
    const float delta = maxChannel - minChannel;

    // Greys have no hue; 0 is kept, which also avoids dividing by a zero delta.
    float hue = 0.0f; // in sixths of a turn, 0..6
    if (delta > 0.0f) {
        if (maxChannel == color.r) {
            // Adding 6 before the remainder keeps the hue positive: red 1, green 0, blue 0.5 gives
            // -0.5, which becomes 5.5.
            hue = std::fmod((color.g - color.b) / delta + 6.0f, 6.0f);
        } else if (maxChannel == color.g) {
            hue = (color.b - color.r) / delta + 2.0f;
        } else {
            hue = (color.r - color.g) / delta + 4.0f;
        }
    }
    const float saturation = maxChannel > 0.0f ? delta / maxChannel : 0.0f;
    const float value = maxChannel * factor;

    const float chroma = value * saturation;
    const float x = chroma * (1.0f - std::fabs(std::fmod(hue, 2.0f) - 1.0f));
    // Adding m to each channel restores the part common to all three.
    const float m = value - chroma;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    switch (static_cast<int>(hue) % 6) {
    case 0: r = chroma; g = x; break;
    case 1: r = x; g = chroma; break;
    case 2: g = chroma; b = x; break;
    case 3: g = x; b = chroma; break;
    case 4: r = x; b = chroma; break;
    default: r = chroma; b = x; break;
    }
    return {r + m, g + m, b + m, 1.0f};
}

#pragma once

#include "engine/assets/Color.h"

// Lighter or darker shades of the paint colours for the interface.
class ColorExtensions {
public:
    // Scales the colour's value (in hue, saturation and value) by factor without clamping, so a
    // factor above 1 may give channels above 1. The result is opaque.
    [[nodiscard]] static engine::Color ColorLightness(const engine::Color& color, float factor);
};

#pragma once

#include <string_view>

// A world and a level written "world-level", as the street's tutorial rooms name the level they
// belong to.
struct Level {
    int level = -1;
    int world = -1;

    // World before the first "-", level after it. A missing or empty text, one without "-", or one
    // whose pieces are not integers gives world = level = -1. Never throws.
    [[nodiscard]] static Level Parse(std::string_view text);
    [[nodiscard]] bool IsEqual(const Level& other) const { return level == other.level && world == other.world; }
};

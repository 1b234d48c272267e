#pragma once

#include <string_view>

// An object level and a part written "level-part", as the fixed paint targets of a city name the
// part they replace.
struct ObjectProgress {
    int level = -1;
    int progress = -1;

    // Level before the first "-", part after it. A missing or empty text, one without "-", or one
    // whose pieces are not integers gives level = progress = -1. Never throws.
    [[nodiscard]] static ObjectProgress Parse(std::string_view text);
    [[nodiscard]] bool IsEqual(const ObjectProgress& other) const {
        return level == other.level && progress == other.progress;
    }
};

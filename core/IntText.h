#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Reads a whole text as a decimal 32-bit integer: an optional sign, digits, and white space around
// them, nothing else. Used by the level-text parsers, which must never throw on stored or
// authored texts.
class IntText {
public:
    [[nodiscard]] static std::optional<int32_t> TryParse(std::string_view text);
};

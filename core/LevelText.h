#pragma once

#include <optional>
#include <string_view>
#include <utility>

// The "a-b" texts of levels and parts: the integer before the first "-" and the integer after it.
class LevelText {
public:
    // Nothing when the text has no "-" or either side is not a whole integer.
    [[nodiscard]] static std::optional<std::pair<int, int>> ParsePair(std::string_view text);
};

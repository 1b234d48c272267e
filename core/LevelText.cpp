/*
 * Splits at the first dash and has IntText read both sides, so white space around either number is
 * accepted.
 */
#include "core/LevelText.h"

#include "core/IntText.h"

std::optional<std::pair<int, int>> LevelText::ParsePair(std::string_view text) {
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        return std::nullopt;
    }
    const auto first = IntText::TryParse(text.substr(0, dash));
    // Later dashes belong to this side: "1--2" gives 1 and -2, while "-1-2" fails on its empty
    // left side.
    const auto second = IntText::TryParse(text.substr(dash + 1));
    if (!first || !second) {
        return std::nullopt;
    }
    return std::pair<int, int>(*first, *second);
}

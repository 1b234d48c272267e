/*
 * Trims white space at both ends, drops a leading plus and lets from_chars read the rest, which
 * must be used up completely.
 */
#include "core/IntText.h"

#include <charconv>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::optional<int32_t> IntText::TryParse(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    // from_chars takes "-" but not "+".
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        // "+-5" keeps its plus and so fails below instead of reading as -5.
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // "2147483648" overflows and sets error; "12a" reads 12 but leaves last short of the end. Both
    // give nothing.
    if (error != std::errc() || last != end) {
        return std::nullopt;
    }
    return value;
}

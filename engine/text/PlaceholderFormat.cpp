/*
 * Copies the pattern in a single left-to-right pass, swapping in arguments by number; inserted
 * text is not scanned again, so braces inside an argument stay as they are.
 */
#include "engine/text/PlaceholderFormat.h"

namespace engine {

std::string FormatPlaceholders(std::string_view pattern, std::span<const std::string> arguments) {
    std::string out;
    out.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // Doubled braces are tested first, so "{{0}}" yields "{0}" and not an argument.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out.push_back(c);
            i += 2;
            continue;
        }
        if (c == '{') {
            std::size_t digits = i + 1;
            std::size_t index = 0;
            bool tooLarge = false;
            while (digits < pattern.size() && pattern[digits] >= '0' && pattern[digits] <= '9') {
                index = index * 10 + static_cast<std::size_t>(pattern[digits] - '0');
                // Stays set for the rest of the digits: a number long enough to wrap round could
                // otherwise land on a valid index.
                if (index > arguments.size()) tooLarge = true;
                ++digits;
            }
            if (digits > i + 1 && digits < pattern.size() && pattern[digits] == '}' && !tooLarge &&
                index < arguments.size()) {
                out += arguments[index];
                i = digits + 1;
                continue;
            }
        }
        out.push_back(c);
        ++i;
    }
    return out;
}

} // namespace engine

/*
 * Decodes UTF-8 strictly, one sequence at a time; IsValidUtf8 walks a text by the lengths
 * DecodeUtf8At reports and stops at the first failure, so empty text is valid.
 */
#include "engine/text/Utf8.h"

#include <cstdint>

namespace engine {

std::optional<char32_t> DecodeUtf8At(std::string_view text, std::size_t at, std::size_t& length) {
    // Use length only when a code point is returned: a failed decode may leave it above 1.
    length = 1;
    if (at >= text.size()) return std::nullopt;
    const auto lead = static_cast<uint8_t>(text[at]);
    char32_t code = 0;
    if (lead < 0x80) return lead;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (at + length > text.size()) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<uint8_t>(text[at + k]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        code = (code << 6) | (next & 0x3F);
    }
    // Smallest code that needs each length, indexed by length: C0 AF decodes to 0x2F in two bytes,
    // below 0x80, and is refused as overlong.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return code;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = 1;
        if (!DecodeUtf8At(text, at, length)) return false;
        at += length;
    }
    return true;
}

}  // namespace engine

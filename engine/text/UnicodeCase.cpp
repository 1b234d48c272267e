/*
 * Upper-cases UTF-8 text by decoding each code point, mapping it and encoding it again. The
 * mapping is mostly range arithmetic: a fixed distance where a script keeps its cases in separate
 * blocks, or the parity of the code where upper and lower case alternate. For example, bytes D0 B6
 * decode to 0x436, map to 0x416 and are written as D0 96.
 */
#include "engine/text/UnicodeCase.h"

namespace engine {

namespace {

// The lead byte's high bits announce the length; the bytes after it carry six bits each, highest
// first.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Decodes one code point at text[i]; length 0 when the bytes are not valid UTF-8.
char32_t Decode(std::string_view text, std::size_t i, std::size_t& length) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t n = 0;
    char32_t c = 0;
    if (b < 0x80) {
        length = 1;
        return b;
    } else if ((b & 0xE0) == 0xC0) {
        n = 2;
        c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3;
        c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4;
        c = b & 0x07;
    } else {
        length = 0;
        return 0;
    }
    // Checked before the loop reads the following bytes, so a sequence cut off by the end of the
    // text is not read past it.
    if (i + n > text.size()) {
        length = 0;
        return 0;
    }
    for (std::size_t k = 1; k < n; ++k) {
        const auto cont = static_cast<unsigned char>(text[i + k]);
        if ((cont & 0xC0) != 0x80) {
            length = 0;
            return 0;
        }
        c = (c << 6) | (cont & 0x3F);
    }
    length = n;
    return c;
}

} // namespace

char32_t UnicodeCase::ToUpper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0x80) return c;
    // 0xF7 is the division sign, which has no case though it lies among the letters.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c == 0xB5) return 0x39C;
    // Latin Extended-A: pairs, upper case first, except the two runs where the lower case is odd.
    if (c >= 0x100 && c <= 0x17F) {
        // These two come before the parity rules, which would turn them into 0x130 and 0x17E.
        if (c == 0x131) return 'I';
        if (c == 0x17F) return 'S';
        // Here the lower case is even: 0x13A gives 0x139, while 0x139 is kept.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
        if (c == 0x138 || c == 0x149) return c;
        return (c % 2 == 1) ? c - 1 : c;
    }
    // Latin Extended Additional (Vietnamese and others): pairs, upper case first.
    if (c >= 0x1E00 && c <= 0x1EFF && !(c >= 0x1E96 && c <= 0x1E9F)) return (c % 2 == 1) ? c - 1 : c;
    // Greek.
    if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? 0x3A3 : c - 32;
    if (c == 0x3CA || c == 0x3CB) return c - 32;
    // Accented Greek vowels sit at irregular distances from their capitals, so they are mapped
    // apart from the main block.
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 37;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 63;
    // Cyrillic.
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    // 0x482 to 0x489 are a sign and combining marks, without case.
    if (c >= 0x460 && c <= 0x4FF && !(c >= 0x482 && c <= 0x489)) {
        if (c >= 0x4C1 && c <= 0x4CE) return (c % 2 == 0) ? c - 1 : c;
        // The capital 0x4C0 stands before the run of pairs and its lower case after it, so parity
        // cannot link them.
        if (c == 0x4CF) return 0x4C0;
        return (c % 2 == 1) ? c - 1 : c;
    }
    // Armenian.
    if (c >= 0x561 && c <= 0x586) return c - 48;
    // Full-width Latin.
    if (c >= 0xFF41 && c <= 0xFF5A) return c - 32;
    return c;
}

std::string UnicodeCase::ToUpper(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 4);
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t length = 0;
        const char32_t c = Decode(utf8, i, length);
        if (length == 0) {
            // An invalid byte is copied and skipped alone, so decoding can pick up again at the
            // next byte.
            out.push_back(utf8[i]);
            ++i;
            continue;
        }
        // Handled here because the overload for one code point cannot return two letters.
        if (c == 0xDF) {
            out.append("SS");
        } else {
            AppendUtf8(out, ToUpper(c));
        }
        i += length;
    }
    return out;
}

} // namespace engine

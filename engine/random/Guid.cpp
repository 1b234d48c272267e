/*
 * Turns 128 random bits into a lower-case GUID string and tests whether a string has that shape.
 * New takes exactly four 32-bit draws, so it moves the caller's generator on by four steps.
 * IsDForm looks at length, digits and dashes alone, so it accepts an id of any version.
 */
#include "engine/random/Guid.h"

#include "engine/random/Random.h"

#include <array>
#include <cstdint>

namespace engine {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr std::array<std::size_t, 4> kDashPositions{8, 13, 18, 23};
constexpr std::size_t kDFormLength = 36;

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

} // namespace

std::string Guid::New(Random& random) {
    std::array<uint8_t, 16> bytes{};
    for (std::size_t word = 0; word < 4; ++word) {
        const uint32_t bits = random.NextU32();
        for (std::size_t i = 0; i < 4; ++i) {
            // Highest byte first: a draw of 0x11223344 gives 0x11, 0x22, 0x33, 0x44 on any
            // machine.
            bytes[word * 4 + i] = static_cast<uint8_t>(bits >> (24 - 8 * i));
        }
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40); // version 4: random
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80); // variant 10xx

    std::string text;
    text.reserve(kDFormLength);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 land at text positions 8, 13, 18 and 23.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text.push_back('-');
        }
        text.push_back(kHexDigits[bytes[i] >> 4]);
        text.push_back(kHexDigits[bytes[i] & 0x0f]);
    }
    return text;
}

bool Guid::IsDForm(std::string_view text) {
    if (text.size() != kDFormLength) {
        return false;
    }
    std::size_t nextDash = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bound is tested first: after the dash at 23, nextDash is 4, one past the array.
        if (nextDash < kDashPositions.size() && i == kDashPositions[nextDash]) {
            if (text[i] != '-') {
                return false;
            }
            ++nextDash;
        } else if (!IsHexDigit(text[i])) {
            return false;
        }
    }
    return true;
}

} // namespace engine

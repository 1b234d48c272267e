#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The fixed 32-bit hash that turns the daily challenge's date text into its street seed and a paint
// colour's name into its paint id. Stored keys ("p" + id) depend on it, so it must never change.
// It runs over UTF-16 code units: two accumulators start at 5381, units at even positions feed the
// first and units at odd positions the second (h = h * 33 xor unit), a unit of value 0 ends the
// walk, and the result is first + second * 1566083941, wrapping at 32 bits.
class TextHash {
public:
    // UTF-8 text is decoded to UTF-16 code units first (characters beyond U+FFFF become surrogate
    // pairs; malformed bytes become U+FFFD), without allocating.
    [[nodiscard]] static int32_t Of(std::string_view utf8);
    [[nodiscard]] static int32_t OfUnits(std::u16string_view units);

    // The UTF-16 code units Of hashes; for tests and callers that need the units themselves.
    [[nodiscard]] static std::u16string ToUtf16(std::string_view utf8);
};

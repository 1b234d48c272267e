/*
 * Converts dates to and from decimal text, with the caller's default replacing whatever cannot be
 * read.
 */
#include "core/DateTimeUtils.h"

#include <charconv>

std::string DateTimeUtils::DateTimeToBinaryString(const engine::DateTime& date) {
    return std::to_string(date.ToBinary());
}

engine::DateTime DateTimeUtils::DateTimeFromBinaryString(std::string_view text, const engine::DateTime& defaultValue) {
    if (text.empty()) return defaultValue;
    int64_t binary = 0;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, binary);
    // from_chars accepts the 12 of "12x" without an error; only ptr reveals the leftover text.
    if (error != std::errc() || ptr != end) return defaultValue;
    return engine::DateTime::FromBinary(binary).value_or(defaultValue);
}

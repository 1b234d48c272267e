#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

// The code point of the UTF-8 sequence starting at text[at], with its length in bytes; nothing
// when the bytes there are not one well-formed sequence (a stray continuation byte, a cut-off or
// overlong sequence, a surrogate, a value above U+10FFFF).
[[nodiscard]] std::optional<char32_t> DecodeUtf8At(std::string_view text, std::size_t at, std::size_t& length);

// True when the whole text is well-formed UTF-8.
[[nodiscard]] bool IsValidUtf8(std::string_view text);

}  // namespace engine

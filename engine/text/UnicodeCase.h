#pragma once

#include <string>
#include <string_view>

namespace engine {

// Upper-casing by the Unicode character tables, the same on every machine whatever the system
// locale (a Turkish locale still turns "i" into "I"). Covers Latin (with ß becoming "SS"), Greek,
// Cyrillic, Armenian and full-width Latin; other characters are kept. Invalid UTF-8 bytes are kept.
class UnicodeCase {
public:
    static std::string ToUpper(std::string_view utf8);
    // The upper case of one code point; ß and other expanding letters map to themselves here.
    static char32_t ToUpper(char32_t codePoint);
};

} // namespace engine

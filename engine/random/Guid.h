#pragma once

#include <string>
#include <string_view>

namespace engine {

class Random;

// Random 128-bit identifiers (version 4) as text, such as the player's user id.
class Guid {
public:
    // "D" form: "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", lower-case hex, y one of 8, 9, a, b.
    // Drawn from the given generator, so a seeded generator gives a reproducible id.
    [[nodiscard]] static std::string New(Random& random);
    // True for 36 characters of hex digits (either case) with dashes at 8, 13, 18 and 23.
    [[nodiscard]] static bool IsDForm(std::string_view text);
};

} // namespace engine

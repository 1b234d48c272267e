#pragma once

#include <span>
#include <string>
#include <string_view>

namespace engine {

// Fills numbered placeholders: "{0} of {1}" with {"3", "5"} gives "3 of 5". "{{" and "}}" stand for
// single braces. Texts come from content and translators, so nothing here fails: a placeholder
// without an argument, or anything else in braces ("{name}", "{0:N0}"), is kept as written.
[[nodiscard]] std::string FormatPlaceholders(std::string_view pattern, std::span<const std::string> arguments);

} // namespace engine

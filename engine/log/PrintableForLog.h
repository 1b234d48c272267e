#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Content echoed into a log line (a CSV line, an address): control characters shown as '?', so a
// hostile text cannot forge lines or terminal codes, and cut after maxChars bytes with "..." added.
[[nodiscard]] std::string PrintableForLog(std::string_view text, std::size_t maxChars = 200);

}  // namespace engine

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Reads one environment variable: empty when it is not set. Services that depend on the
// environment take one of these, so tests pass a table instead of changing the process's own.
using Environment = std::function<std::optional<std::string>(std::string_view name)>;

// The process environment (getenv).
Environment ProcessEnvironment();

}  // namespace engine

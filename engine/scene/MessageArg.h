#pragma once

#include <string>
#include <variant>

namespace engine {

class GameObject;

// The one optional argument of a message or a by-name call.
using MessageArg = std::variant<std::monostate, int, float, bool, std::string, GameObject*>;

} // namespace engine

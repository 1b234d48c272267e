#pragma once

#include <cstdint>

namespace engine {

// Which clock advances a tween: game time stops at time scale 0, real time does not (menus, adverts).
enum class UpdateTime : uint8_t {
    Game,
    Real,
};

} // namespace engine

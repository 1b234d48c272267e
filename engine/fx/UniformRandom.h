#pragma once

#include <functional>

namespace engine {

// Source of uniform floats in [0, 1], injected so the game can plug its seeded generator in and
// a seed replays the same effects.
using UniformRandom = std::function<float()>;

} // namespace engine

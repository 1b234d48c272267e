#pragma once

#include "core/MyRandom.h"

#include <glm/vec3.hpp>

// A 3-vector drawn per axis between min and max, x then y then z, from the room-object stream
// when seeded is set (else the ordinary stream); the body randomizers share it.
[[nodiscard]] inline glm::vec3 RandomPerAxis(const glm::vec3& min, const glm::vec3& max, bool seeded) {
    glm::vec3 value;
    value.x = MyRandom::RangeLevelRandomizer(min.x, max.x, seeded);
    value.y = MyRandom::RangeLevelRandomizer(min.y, max.y, seeded);
    value.z = MyRandom::RangeLevelRandomizer(min.z, max.z, seeded);
    return value;
}

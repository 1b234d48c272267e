#include "engine/render/WorldBend.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::vec2 BendOffset(float dz, const WorldBend& bend) {
    const float d2 = dz * dz * bend.Scale;
    return {-bend.StrengthX * d2, -bend.StrengthY * d2};
}

glm::vec3 BendPoint(const glm::vec3& world, const glm::vec3& cameraPosition, const WorldBend& bend) {
    const glm::vec2 offset = BendOffset(world.z - cameraPosition.z, bend);
    return {world.x + offset.x, world.y + offset.y, world.z};
}

float BendChordError(float edgeAlongZ, const WorldBend& bend) {
    const float strength = std::max(std::abs(bend.StrengthX), std::abs(bend.StrengthY));
    return strength * bend.Scale * edgeAlongZ * edgeAlongZ * 0.25f;
}

Aabb BendBounds(const Aabb& bounds, const glm::vec3& cameraPosition, const WorldBend& bend) {
    if (bend.StrengthX == 0.0f && bend.StrengthY == 0.0f) {
        return bounds;
    }
    // The offset depends on z alone and is monotonic in dz^2, so its range over the box comes from
    // the smallest and largest dz^2 over the box's z interval.
    const float z0 = bounds.Min.z - cameraPosition.z;
    const float z1 = bounds.Max.z - cameraPosition.z;
    const float maxSq = std::max(z0 * z0, z1 * z1);
    const float minSq = (z0 <= 0.0f && z1 >= 0.0f) ? 0.0f : std::min(z0 * z0, z1 * z1);
    const float k = bend.Scale;
    const float xa = -bend.StrengthX * k * minSq, xb = -bend.StrengthX * k * maxSq;
    const float ya = -bend.StrengthY * k * minSq, yb = -bend.StrengthY * k * maxSq;
    Aabb result = bounds;
    result.Min.x += std::min(xa, xb);
    result.Max.x += std::max(xa, xb);
    result.Min.y += std::min(ya, yb);
    result.Max.y += std::max(ya, yb);
    return result;
}

} // namespace engine

/*
 * Builds, scales, transforms and grows axis-aligned boxes and tests points against them, faces
 * included. Scaled and Transformed work on centre and half-size, then rebuild the corners through
 * FromCenterExtents.
 */
#include "engine/render/Aabb.h"

#include <glm/common.hpp>
#include <glm/vec4.hpp>

namespace engine {

Aabb Aabb::FromCenterExtents(const glm::vec3& center, const glm::vec3& extents) {
    return Aabb{center - extents, center + extents};
}

Aabb Aabb::Scaled(float factor) const {
    return FromCenterExtents(Center(), Extents() * factor);
}

Aabb Aabb::Transformed(const glm::mat4& transform) const {
    // Centre/extent form: the new extent is |M| applied to the old one, exact for the corner box.
    const glm::vec3 center = glm::vec3(transform * glm::vec4(Center(), 1.0f));
    const glm::vec3 e = Extents();
    glm::vec3 extents{0.0f};
    for (int axis = 0; axis < 3; ++axis) {
        // glm indexes by column first, so this walks one matrix row. A quarter turn about z takes
        // extents (2, 1, 3) to (1, 2, 3); without abs its -1 entry would give a negative extent.
        extents[axis] = glm::abs(transform[0][axis]) * e.x + glm::abs(transform[1][axis]) * e.y +
                        glm::abs(transform[2][axis]) * e.z;
    }
    return FromCenterExtents(center, extents);
}

void Aabb::Encapsulate(const glm::vec3& point) {
    Min = glm::min(Min, point);
    Max = glm::max(Max, point);
}

bool Aabb::Contains(const glm::vec3& point) const {
    return point.x >= Min.x && point.y >= Min.y && point.z >= Min.z && point.x <= Max.x &&
           point.y <= Max.y && point.z <= Max.z;
}

} // namespace engine

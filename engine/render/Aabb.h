#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Axis-aligned box used for mesh bounds and culling. Plain fields, so simulation code (fx) may fill
// one without linking the renderer; only the helpers below need engine_render.
struct Aabb {
    glm::vec3 Min{0.0f};
    glm::vec3 Max{0.0f};

    glm::vec3 Center() const { return (Min + Max) * 0.5f; }
    glm::vec3 Extents() const { return (Max - Min) * 0.5f; }

    static Aabb FromCenterExtents(const glm::vec3& center, const glm::vec3& extents);
    // Grows the box around its centre by factor (1.1 keeps bent geometry from popping at the edges).
    Aabb Scaled(float factor) const;
    // The box around all eight transformed corners.
    Aabb Transformed(const glm::mat4& transform) const;
    void Encapsulate(const glm::vec3& point);
    bool Contains(const glm::vec3& point) const;
};

} // namespace engine

#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Aabb.h"

namespace engine {

enum class FrustumTest { Outside, Intersecting, Inside };

// The six planes of a view-projection matrix (OpenGL clip space), for culling boxes on the CPU.
class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const glm::mat4& viewProjection);

    FrustumTest Test(const Aabb& box) const;
    bool IsVisible(const Aabb& box) const { return Test(box) != FrustumTest::Outside; }

private:
    // Normalised (n, d) with n . p + d >= 0 inside.
    std::array<glm::vec4, 6> mPlanes{};
    // |n| of each plane, kept so a box test is two dot products a plane.
    std::array<glm::vec3, 6> mAbsNormals{};
};

} // namespace engine

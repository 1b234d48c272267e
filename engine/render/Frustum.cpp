/*
 * Extracts six clip planes from a view-projection matrix and sorts boxes into outside, crossing or
 * inside. The constructor scales each plane to a unit normal, and Test compares the box centre's
 * signed distance with the box's reach along that normal.
 */
#include "engine/render/Frustum.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine {

Frustum::Frustum(const glm::mat4& viewProjection) {
    // glm stores columns, so after the transpose m[i] is row i of the original matrix.
    const glm::mat4 m = glm::transpose(viewProjection);
    // Rows of the matrix: -w <= x, y, z <= w gives row3 +- row0..2.
    mPlanes[0] = m[3] + m[0];
    mPlanes[1] = m[3] - m[0];
    mPlanes[2] = m[3] + m[1];
    mPlanes[3] = m[3] - m[1];
    mPlanes[4] = m[3] + m[2];
    mPlanes[5] = m[3] - m[2];
    for (size_t i = 0; i < mPlanes.size(); ++i) {
        glm::vec4& plane = mPlanes[i];
        const float length = glm::length(glm::vec3(plane));
        if (length > 0.0f) {
            plane /= length;
        }
        mAbsNormals[i] = glm::abs(glm::vec3(plane));
    }
}

FrustumTest Frustum::Test(const Aabb& box) const {
    const glm::vec3 center = box.Center();
    const glm::vec3 extents = box.Extents();
    FrustumTest result = FrustumTest::Inside;
    for (size_t i = 0; i < mPlanes.size(); ++i) {
        const glm::vec4& plane = mPlanes[i];
        const float distance = plane.x * center.x + plane.y * center.y + plane.z * center.z + plane.w;
        const float radius = glm::dot(mAbsNormals[i], extents);
        // One plane with the whole box behind it is enough to reject. A big box near a frustum
        // corner can lie outside without any single plane rejecting it, so Intersecting means "may
        // be visible".
        if (distance < -radius) {
            return FrustumTest::Outside;
        }
        if (distance < radius) {
            result = FrustumTest::Intersecting;
        }
    }
    return result;
}

} // namespace engine

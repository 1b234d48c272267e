/*
 * Maintains the derived parts of a CPU mesh: normals, bounds and the consistency of its arrays.
 * RecalculateNormals runs IsValid first and then either averages normals in place or rebuilds the
 * vertex arrays, one vertex per index. Neither mode touches Bounds, which change only through
 * RecalculateBounds and Clear.
 */
#include "engine/render/MeshData.h"

#include <glm/geometric.hpp>

namespace engine {

namespace {

glm::vec3 FaceNormalScaled(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    // Length is twice the triangle's area, which weights the smooth average by area for free.
    return glm::cross(b - a, c - a);
}

glm::vec3 SafeNormalize(const glm::vec3& v) {
    const float length = glm::length(v);
    // Zero-area triangles and vertices that no triangle uses have no direction, so they get +y
    // rather than NaN.
    return length > 1e-12f ? v / length : glm::vec3(0.0f, 1.0f, 0.0f);
}

} // namespace

void MeshData::RecalculateNormals(NormalMode mode) {
    // The loops below index without range checks, so an inconsistent mesh is left unchanged.
    if (!IsValid()) {
        return;
    }
    if (mode == NormalMode::Smooth) {
        Normals.assign(Positions.size(), glm::vec3(0.0f));
        for (size_t i = 0; i + 2 < Indices.size(); i += 3) {
            const uint32_t ia = Indices[i], ib = Indices[i + 1], ic = Indices[i + 2];
            const glm::vec3 n = FaceNormalScaled(Positions[ia], Positions[ib], Positions[ic]);
            // The sums stay unnormalised until the end; normalising each face first would lose the
            // area weighting.
            Normals[ia] += n;
            Normals[ib] += n;
            Normals[ic] += n;
        }
        for (glm::vec3& n : Normals) {
            n = SafeNormalize(n);
        }
        return;
    }

    const bool hasUvs = !Uvs.empty();
    const bool hasColors = !Colors.empty();
    // New arrays are needed because a shared vertex is read again by later triangles. A quad with
    // 4 vertices and 6 indices ends up with 6 vertices, and unreferenced vertices disappear.
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    positions.reserve(Indices.size());
    Normals.clear();
    Normals.reserve(Indices.size());
    if (hasUvs) {
        uvs.reserve(Indices.size());
    }
    if (hasColors) {
        colors.reserve(Indices.size());
    }
    for (size_t i = 0; i + 2 < Indices.size(); i += 3) {
        const glm::vec3 n = SafeNormalize(FaceNormalScaled(
            Positions[Indices[i]], Positions[Indices[i + 1]], Positions[Indices[i + 2]]));
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t index = Indices[i + k];
            positions.push_back(Positions[index]);
            Normals.push_back(n);
            if (hasUvs) {
                uvs.push_back(Uvs[index]);
            }
            if (hasColors) {
                colors.push_back(Colors[index]);
            }
        }
    }
    Positions = std::move(positions);
    Uvs = std::move(uvs);
    Colors = std::move(colors);
    // The old indices were needed until the copy finished; now each vertex is used once, in order.
    for (size_t i = 0; i < Indices.size(); ++i) {
        Indices[i] = static_cast<uint32_t>(i);
    }
}

void MeshData::RecalculateBounds() {
    if (Positions.empty()) {
        Bounds = Aabb{};
        return;
    }
    // Starting from the first point keeps the origin out of the box when the mesh lies away from
    // it.
    Bounds = Aabb{Positions.front(), Positions.front()};
    for (const glm::vec3& p : Positions) {
        Bounds.Encapsulate(p);
    }
}

bool MeshData::IsValid() const {
    const size_t count = Positions.size();
    if (Indices.size() % 3 != 0) {
        return false;
    }
    if ((!Normals.empty() && Normals.size() != count) || (!Uvs.empty() && Uvs.size() != count) ||
        (!Colors.empty() && Colors.size() != count)) {
        return false;
    }
    for (uint32_t index : Indices) {
        if (index >= count) {
            return false;
        }
    }
    return true;
}

void MeshData::Clear() {
    Positions.clear();
    Normals.clear();
    Uvs.clear();
    Colors.clear();
    Indices.clear();
    Bounds = Aabb{};
}

} // namespace engine

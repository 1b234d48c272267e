#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Aabb.h"

namespace engine {

enum class NormalMode {
    // Each triangle gets its own three vertices and its face normal: the faceted low-poly look.
    Flat,
    // Vertices keep their order; each normal is the area-weighted mean of the faces that share it.
    Smooth,
};

// CPU copy of a mesh. Conventions of the whole renderer: left-handed (+x right, +y up, +z ahead of
// an unrotated camera), triangles wound clockwise when seen from their front, so a face normal is
// cross(b - a, c - a). Normals, Uvs and Colors are either empty or as long as Positions; an empty
// Colors means white.
struct MeshData {
    std::vector<glm::vec3> Positions;
    std::vector<glm::vec3> Normals;
    std::vector<glm::vec2> Uvs;
    std::vector<glm::vec4> Colors;
    std::vector<uint32_t> Indices;
    Aabb Bounds;

    // Flat re-orders and duplicates vertices (3 per triangle); Smooth keeps them as stored.
    void RecalculateNormals(NormalMode mode = NormalMode::Flat);
    // An empty mesh gets an empty box at the origin.
    void RecalculateBounds();
    // Index count a multiple of 3, every index in range, attribute arrays empty or full length.
    bool IsValid() const;
    // Empties every array but keeps their capacity, for meshes rebuilt each frame.
    void Clear();
};

} // namespace engine

/*
 * Turns boxes and indexed meshes into world-space triangle lists with bounds, the input
 * NavTileBuilder rasterises. Each Fill function resets the target, appends transformed vertices
 * while growing the bounds, then writes the triangle indices.
 */
#include "engine/nav/NavSourceShapes.h"

#include <algorithm>

namespace engine {

namespace {

// Corner i has max x for bit 0, max y for bit 1, max z for bit 2; faces wound so that Recast sees
// their normals pointing out (the top one up).
constexpr int kBoxTriangles[36] = {2, 6, 7, 2, 7, 3, 0, 1, 5, 0, 5, 4, 0, 4, 6, 0, 6, 2,
                                   1, 3, 7, 1, 7, 5, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6};

// Appends three floats, so vertex i starts at Vertices[3 * i]. Bounds grow from the transformed
// points and therefore enclose a rotated shape too.
void AddVertex(NavSource& s, const glm::vec3& p) {
    s.Vertices.insert(s.Vertices.end(), {p.x, p.y, p.z});
    s.BoundsMin = glm::min(s.BoundsMin, p);
    s.BoundsMax = glm::max(s.BoundsMax, p);
}

// Must run before the first AddVertex: the bounds start inside out so that the first point sets
// both, and clear keeps the buffers' capacity for reuse.
void Reset(NavSource& s) {
    s.Vertices.clear();
    s.Triangles.clear();
    s.BoundsMin = glm::vec3(3.4e38f);
    s.BoundsMax = glm::vec3(-3.4e38f);
}

} // namespace

NavSource MakeBoxSource(const glm::mat4& toWorld, const glm::vec3& centre, const glm::vec3& halfExtents) {
    NavSource s;
    FillBoxSource(s, toWorld, centre, halfExtents);
    return s;
}

void FillBoxSource(NavSource& s, const glm::mat4& toWorld, const glm::vec3& centre, const glm::vec3& halfExtents) {
    Reset(s);
    for (int i = 0; i < 8; ++i) {
        // Corner 5 has bits 0 and 2 set: max x, min y, max z. kBoxTriangles relies on this
        // numbering.
        const glm::vec3 local = centre + glm::vec3((i & 1) ? halfExtents.x : -halfExtents.x,
                                                   (i & 2) ? halfExtents.y : -halfExtents.y,
                                                   (i & 4) ? halfExtents.z : -halfExtents.z);
        AddVertex(s, glm::vec3(toWorld * glm::vec4(local, 1.0f)));
    }
    s.Triangles.assign(std::begin(kBoxTriangles), std::end(kBoxTriangles));
    // A mirroring placement turns the faces inside out.
    if (glm::determinant(glm::mat3(toWorld)) < 0.0f) {
        // Swapping two corners of each triangle reverses its winding, so the normals point
        // outwards again.
        for (size_t t = 0; t < s.Triangles.size(); t += 3) std::swap(s.Triangles[t + 1], s.Triangles[t + 2]);
    }
}

void FillMeshSource(NavSource& s, const glm::mat4& toWorld, std::span<const glm::vec3> vertices,
                    std::span<const uint32_t> indices) {
    Reset(s);
    for (const glm::vec3& v : vertices) AddVertex(s, glm::vec3(toWorld * glm::vec4(v, 1.0f)));
    // A trailing group of fewer than three indices is ignored, and a triangle naming a vertex
    // outside the list is dropped whole.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        if (indices[t] >= vertices.size() || indices[t + 1] >= vertices.size() || indices[t + 2] >= vertices.size()) continue;
        s.Triangles.insert(s.Triangles.end(), {static_cast<int>(indices[t]), static_cast<int>(indices[t + 1]),
                                               static_cast<int>(indices[t + 2])});
    }
    // Without vertices the bounds would stay inside out, so they collapse onto the placement's
    // origin.
    if (vertices.empty()) s.BoundsMin = s.BoundsMax = glm::vec3(toWorld[3]);
}

} // namespace engine

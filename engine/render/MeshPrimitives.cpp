/*
 * Builds primitive meshes from two helpers, AddQuad for flat faces and AddLathe for round shapes,
 * while MakePlane writes its own shared grid. The helpers append to the mesh, so a shape can be
 * assembled from several calls. Round shapes pass through Finish, which picks the normals and sets
 * the bounds; the others set the bounds themselves. For long shapes, BendSegments works out cut
 * counts that MakePrimitive accepts as segments.
 */
#include "engine/render/MeshPrimitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Corners seen from the front: a bottom-left, b top-left, c top-right, d bottom-right; clockwise.
void AddQuad(MeshData& mesh, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
             const glm::vec3& d, const glm::vec3& normal) {
    // Indices are offset by the vertices already present, so quads can be appended one after
    // another.
    const auto base = static_cast<uint32_t>(mesh.Positions.size());
    mesh.Positions.insert(mesh.Positions.end(), {a, b, c, d});
    mesh.Normals.insert(mesh.Normals.end(), {normal, normal, normal, normal});
    mesh.Uvs.insert(mesh.Uvs.end(), {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
    mesh.Indices.insert(mesh.Indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// One ring of a lathe outline. A radius of zero or less marks a pole, where AddLathe leaves out
// the collapsed triangles.
struct ProfilePoint {
    float Radius;
    float Y;
    glm::vec2 Normal; // (radial, y)
};

// Revolves rings (ordered top to bottom) about +y; consecutive rings are joined by a strip.
void AddLathe(MeshData& mesh, const std::vector<ProfilePoint>& rings, int segments) {
    const auto base = static_cast<uint32_t>(mesh.Positions.size());
    // One column more than segments: the last repeats the first position with u = 1, so a texture
    // wraps round without running backwards across the final strip.
    const auto columns = static_cast<uint32_t>(segments + 1);
    for (size_t k = 0; k < rings.size(); ++k) {
        const ProfilePoint& ring = rings[k];
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float cosPhi = std::cos(phi), sinPhi = std::sin(phi);
            mesh.Positions.emplace_back(ring.Radius * cosPhi, ring.Y, ring.Radius * sinPhi);
            mesh.Normals.push_back(glm::normalize(
                glm::vec3(ring.Normal.x * cosPhi, ring.Normal.y, ring.Normal.x * sinPhi)));
            // v follows the ring number, not the height: the first ring gets 1 and the last 0,
            // however far apart they are. The max avoids dividing by zero for a single ring.
            mesh.Uvs.emplace_back(static_cast<float>(s) / static_cast<float>(segments),
                                  1.0f - static_cast<float>(k) /
                                             static_cast<float>(std::max<size_t>(rings.size() - 1, 1)));
        }
    }
    // Increasing phi runs to the right when the surface is seen from outside.
    for (size_t k = 0; k + 1 < rings.size(); ++k) {
        // At a pole the ring's vertices coincide, so the triangle with two corners there would
        // have no area. Each strip touching a pole therefore emits one triangle per segment
        // instead of two.
        const bool upperIsPoint = rings[k].Radius <= 0.0f;
        const bool lowerIsPoint = rings[k + 1].Radius <= 0.0f;
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t b = base + static_cast<uint32_t>(k) * columns + s;
            const uint32_t c = b + 1;
            const uint32_t a = b + columns;
            const uint32_t d = a + 1;
            if (!upperIsPoint) {
                mesh.Indices.insert(mesh.Indices.end(), {a, b, c});
            }
            if (!lowerIsPoint) {
                mesh.Indices.insert(mesh.Indices.end(), {a, c, d});
            }
        }
    }
}

// Smooth keeps the profile normals from AddLathe. Averaging them from faces instead would show a
// seam, because the first and last columns are separate vertices at the same place.
void Finish(MeshData& mesh, NormalMode normals) {
    if (normals == NormalMode::Flat) {
        mesh.RecalculateNormals(NormalMode::Flat);
    }
    mesh.RecalculateBounds();
}

} // namespace

MeshData MakeBox(const glm::vec3& size, const glm::ivec3& segments) {
    MeshData mesh;
    // The absolute value keeps a negative size from turning the box inside out.
    const glm::vec3 h = glm::abs(size) * 0.5f;
    const glm::ivec3 cuts = glm::max(segments, glm::ivec3(1));
    // Per face: outward normal and the "up" seen from outside; right = cross(normal, up).
    const glm::vec3 faces[6][2] = {
        {{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},  {{1, 0, 0}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}},
    };
    // The axes passed in have a single component of 1 or -1, so the 0.5 test picks that
    // component's cut count.
    const auto cutsAlong = [&cuts](const glm::vec3& axis) {
        const glm::vec3 a = glm::abs(axis);
        return a.x > 0.5f ? cuts.x : (a.y > 0.5f ? cuts.y : cuts.z);
    };
    for (const auto& face : faces) {
        const glm::vec3 n = face[0];
        // The dot product with the absolute axis picks the matching half extent. For size (2, 4,
        // 6) the +x face gets up (0, 2, 0), right (0, 0, 3) and centre (1, 0, 0), with columns cut
        // by the z count and rows by the y count.
        const glm::vec3 up = face[1] * glm::dot(glm::abs(face[1]), h);
        const glm::vec3 rightAxis = glm::cross(n, face[1]);
        const glm::vec3 right = rightAxis * glm::dot(glm::abs(rightAxis), h);
        const glm::vec3 center = n * glm::dot(glm::abs(n), h);
        const int columns = cutsAlong(rightAxis);
        const int rows = cutsAlong(face[1]);
        for (int i = 0; i < columns; ++i) {
            const float u0 = -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(columns);
            const float u1 = -1.0f + 2.0f * static_cast<float>(i + 1) / static_cast<float>(columns);
            for (int j = 0; j < rows; ++j) {
                const float v0 = -1.0f + 2.0f * static_cast<float>(j) / static_cast<float>(rows);
                const float v1 = -1.0f + 2.0f * static_cast<float>(j + 1) / static_cast<float>(rows);
                // Each cell has its own four vertices, so the normals are already flat, and the
                // texture repeats in full on each cell.
                AddQuad(mesh, center + u0 * right + v0 * up, center + u0 * right + v1 * up,
                        center + u1 * right + v1 * up, center + u1 * right + v0 * up, n);
            }
        }
    }
    mesh.RecalculateBounds();
    return mesh;
}

MeshData MakeSphere(float radius, int segments, int rings, NormalMode normals) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> profile;
    for (int k = 0; k <= rings; ++k) {
        const float theta = kPi * static_cast<float>(k) / static_cast<float>(rings);
        // The sine of pi in floats is not exactly zero, so the pole radius is forced to 0 for
        // AddLathe to recognise it.
        const float r = k == 0 || k == rings ? 0.0f : radius * std::sin(theta);
        profile.push_back({r, radius * std::cos(theta), {std::sin(theta), std::cos(theta)}});
    }
    MeshData mesh;
    AddLathe(mesh, profile, segments);
    Finish(mesh, normals);
    return mesh;
}

MeshData MakeCapsule(float radius, float height, int segments, int rings, NormalMode normals) {
    segments = std::max(segments, 3);
    // An even count guarantees a ring exactly at the equator, where the two caps separate: 7
    // becomes 8.
    rings = std::max(rings + (rings % 2), 2);
    height = std::max(height, 2.0f * radius);
    const float halfCore = height * 0.5f - radius;
    std::vector<ProfilePoint> profile;
    for (int k = 0; k <= rings; ++k) {
        const float theta = kPi * static_cast<float>(k) / static_cast<float>(rings);
        const float centerY = k <= rings / 2 ? halfCore : -halfCore;
        const float r = k == 0 || k == rings ? 0.0f : radius * std::sin(theta);
        profile.push_back({r, centerY + radius * std::cos(theta), {std::sin(theta), std::cos(theta)}});
        // The equator ring is repeated at the lower cap's height, and the strip between the two is
        // the straight side. With the default sizes they lie at y 0.5 and -0.5. When halfCore is 0
        // they would coincide, so the capsule becomes a sphere without a strip of empty triangles.
        if (k == rings / 2 && halfCore > 0.0f) {
            profile.push_back({r, -halfCore, {1.0f, 0.0f}});
        }
    }
    MeshData mesh;
    AddLathe(mesh, profile, segments);
    Finish(mesh, normals);
    return mesh;
}

MeshData MakeCylinder(float radius, float height, int segments, NormalMode normals) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    MeshData mesh;
    // The caps and side are separate lathes so that the rim has its own vertices for each normal,
    // which keeps the edge sharp in Smooth mode. Each profile still runs from top to bottom, with
    // the cap centres first and last, to keep the winding outward.
    AddLathe(mesh, {{0.0f, h, {0.0f, 1.0f}}, {radius, h, {0.0f, 1.0f}}}, segments);
    AddLathe(mesh, {{radius, h, {1.0f, 0.0f}}, {radius, -h, {1.0f, 0.0f}}}, segments);
    AddLathe(mesh, {{radius, -h, {0.0f, -1.0f}}, {0.0f, -h, {0.0f, -1.0f}}}, segments);
    Finish(mesh, normals);
    return mesh;
}

MeshData MakePlane(const glm::vec2& size, int subdivisions) {
    return MakePlane(size, glm::ivec2(subdivisions));
}

MeshData MakePlane(const glm::vec2& size, const glm::ivec2& subdivisions) {
    MeshData mesh;
    const auto n = static_cast<uint32_t>(std::max(subdivisions.x, 1));
    const auto m = static_cast<uint32_t>(std::max(subdivisions.y, 1));
    for (uint32_t j = 0; j <= m; ++j) {
        for (uint32_t i = 0; i <= n; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(n);
            const float v = static_cast<float>(j) / static_cast<float>(m);
            mesh.Positions.emplace_back((u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y);
            mesh.Normals.emplace_back(0.0f, 1.0f, 0.0f);
            // The uvs span the whole plane once, however many cells it has.
            mesh.Uvs.emplace_back(u, v);
        }
    }
    // Seen from above: +x is right and +z is up.
    for (uint32_t j = 0; j < m; ++j) {
        for (uint32_t i = 0; i < n; ++i) {
            // A row holds n + 1 vertices. With n = 2, the first cell of row 1 uses a = 3, b = 6, c
            // = 7 and d = 4.
            const uint32_t a = j * (n + 1) + i;
            const uint32_t b = a + n + 1;
            const uint32_t c = b + 1;
            const uint32_t d = a + 1;
            mesh.Indices.insert(mesh.Indices.end(), {a, b, c, a, c, d});
        }
    }
    mesh.RecalculateBounds();
    return mesh;
}

MeshData MakeQuad(const glm::vec2& size) {
    MeshData mesh;
    const glm::vec2 h = size * 0.5f;
    AddQuad(mesh, {-h.x, -h.y, 0.0f}, {-h.x, h.y, 0.0f}, {h.x, h.y, 0.0f}, {h.x, -h.y, 0.0f},
            {0.0f, 0.0f, -1.0f});
    mesh.RecalculateBounds();
    return mesh;
}

glm::ivec3 BendSegments(std::string_view path, const glm::mat4& localToWorld, float maxEdgeAlongZ) {
    glm::ivec3 segments(1);
    float span = 1.0f; // the box spans one unit along each local axis
    if (path == "Primitive/Plane") {
        // Must match the plane size that MakePrimitive passes to MakePlane.
        span = 10.0f;
    } else if (path != "Primitive/Box") {
        return segments;
    }
    // Written as a negation so that NaN is caught along with zero and negative limits.
    if (!(maxEdgeAlongZ > 0.0f)) return segments;
    constexpr int kMaxSegments = 256;
    for (int axis = 0; axis < 3; ++axis) {
        // Column i's z is how far one unit along local axis i runs along world z.
        const float run = std::abs(localToWorld[axis].z) * span;
        // A box scaled to 30 along z with a limit of 4 gives ceil(7.5) = 8 cuts. When the box is
        // turned, its other axes can also run along z and get cuts of their own.
        const float cuts = std::ceil(run / maxEdgeAlongZ);
        // An infinite or NaN run falls back to one segment. At the cap of 256, edges may exceed
        // maxEdgeAlongZ.
        segments[axis] = std::clamp(static_cast<int>(std::isfinite(cuts) ? cuts : 1.0f), 1, kMaxSegments);
    }
    return segments;
}

// Matching is exact and case-sensitive. The sphere, capsule, cylinder and quad ignore segments and
// use their default sizes.
std::optional<MeshData> MakePrimitive(std::string_view path, const glm::ivec3& segments) {
    if (path == "Primitive/Box") return MakeBox(glm::vec3(1.0f), segments);
    if (path == "Primitive/Sphere") return MakeSphere();
    if (path == "Primitive/Capsule") return MakeCapsule();
    if (path == "Primitive/Cylinder") return MakeCylinder();
    // The plane lies in x/z, so segments.z becomes the second grid count and segments.y is unused.
    if (path == "Primitive/Plane") return MakePlane(glm::vec2(10.0f), glm::ivec2(segments.x, segments.z));
    if (path == "Primitive/Quad") return MakeQuad();
    return std::nullopt;
}

} // namespace engine

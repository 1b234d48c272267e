#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <string_view>

#include "engine/render/MeshData.h"

namespace engine {

// Procedural low-poly primitives, centred on the origin, with uvs, normals and bounds filled in.
// Round shapes default to flat normals (our faceted style); Smooth gives analytic normals.
// Out-of-range counts are clamped to the smallest usable value rather than refused.
// segments splits each face along x, y and z (at least 1 each).
MeshData MakeBox(const glm::vec3& size = glm::vec3(1.0f), const glm::ivec3& segments = glm::ivec3(1));
MeshData MakeSphere(float radius = 0.5f, int segments = 12, int rings = 8,
                    NormalMode normals = NormalMode::Flat);
// height is the full height tip to tip; it is raised to 2 * radius when smaller.
MeshData MakeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 12, int rings = 8,
                     NormalMode normals = NormalMode::Flat);
MeshData MakeCylinder(float radius = 0.5f, float height = 2.0f, int segments = 12,
                      NormalMode normals = NormalMode::Flat);
// Ground plane in x/z facing +y, split into subdivisions x subdivisions cells.
MeshData MakePlane(const glm::vec2& size = glm::vec2(10.0f), int subdivisions = 1);
// subdivisions.x cells along x, subdivisions.y along z.
MeshData MakePlane(const glm::vec2& size, const glm::ivec2& subdivisions);
// Quad in x/y facing -z, that is towards an unrotated camera behind it: sprites and billboards.
MeshData MakeQuad(const glm::vec2& size = glm::vec2(1.0f));

// The bend moves vertices only, so a long straight edge cuts across the curve. A primitive drawn
// with this local-to-world matrix is split along each local axis so that no edge runs further than
// maxEdgeAlongZ along world z. Only boxes and planes are split (the round shapes are short); other
// paths get (1, 1, 1).
glm::ivec3 BendSegments(std::string_view path, const glm::mat4& localToWorld, float maxEdgeAlongZ);

// A primitive mesh by resource path ("Primitive/Box", "Primitive/Sphere", "Primitive/Capsule",
// "Primitive/Cylinder", "Primitive/Plane", "Primitive/Quad"); boxes and planes take segments.
// Nullopt for any other path.
std::optional<MeshData> MakePrimitive(std::string_view path, const glm::ivec3& segments = glm::ivec3(1));

} // namespace engine

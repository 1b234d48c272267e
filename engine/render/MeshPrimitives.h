#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/MeshData.h"

namespace engine {

// Procedural low-poly primitives, centred on the origin, with uvs, normals and bounds filled in.
// Round shapes default to flat normals (our faceted style); Smooth gives analytic normals.
// Out-of-range counts are clamped to the smallest usable value rather than refused.
MeshData MakeBox(const glm::vec3& size = glm::vec3(1.0f));
MeshData MakeSphere(float radius = 0.5f, int segments = 12, int rings = 8,
                    NormalMode normals = NormalMode::Flat);
// height is the full height tip to tip; it is raised to 2 * radius when smaller.
MeshData MakeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 12, int rings = 8,
                     NormalMode normals = NormalMode::Flat);
MeshData MakeCylinder(float radius = 0.5f, float height = 2.0f, int segments = 12,
                      NormalMode normals = NormalMode::Flat);
// Ground plane in x/z facing +y, split into subdivisions x subdivisions cells.
MeshData MakePlane(const glm::vec2& size = glm::vec2(10.0f), int subdivisions = 1);
// Quad in x/y facing -z, that is towards an unrotated camera behind it: sprites and billboards.
MeshData MakeQuad(const glm::vec2& size = glm::vec2(1.0f));

} // namespace engine

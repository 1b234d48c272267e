#pragma once

#include "engine/nav/NavTypes.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <span>

namespace engine {

// A solid box (centre and half extents in its own frame) placed by toWorld, as surface source.
// The Fill forms write into out, reusing its buffers.
void FillBoxSource(NavSource& out, const glm::mat4& toWorld, const glm::vec3& centre, const glm::vec3& halfExtents);
NavSource MakeBoxSource(const glm::mat4& toWorld, const glm::vec3& centre, const glm::vec3& halfExtents);
// Triangles by index in their own frame, placed by toWorld.
void FillMeshSource(NavSource& out, const glm::mat4& toWorld, std::span<const glm::vec3> vertices,
                    std::span<const uint32_t> indices);

} // namespace engine

#pragma once

#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Aabb.h"
#include "engine/render/RenderIds.h"

namespace engine {

// One renderer's draw for this frame. WorldBounds are the mesh bounds in world space, before the
// bend; the device grows them by the bend itself.
struct DrawItem {
    MeshId Mesh;
    MaterialId Material;
    glm::mat4 World{1.0f};
    // Replaces the material colour for this draw only (a per-renderer property block).
    glm::vec4 ColorOverride{1.0f};
    bool HasColorOverride = false;
    uint32_t Layer = 0; // 0..31
    Aabb WorldBounds;
};

} // namespace engine

#pragma once

#include <glm/vec4.hpp>

#include "engine/render/RenderIds.h"

namespace engine {

// How a surface is drawn. Plain data: the component layer keeps shared and per-renderer copies and
// hands the device whichever it wants; a copy is just another CreateMaterial.
struct Material {
    glm::vec4 Color{1.0f};
    // Multiplied with Color; none means plain colour.
    TextureId Texture{};
    // xy scale and zw offset of the texture coordinates ("_MainTex" tiling and offset).
    glm::vec4 TextureScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
    bool IsLit = true;
    // Alpha-blended, drawn after opaque geometry, far to near, without writing depth.
    bool IsTransparent = false;
    // The vertex shader applies the world bend (see WorldBend.h).
    bool IsWorldBent = false;
    // Both sides drawn: sprites, trails and ground decals seen from below.
    bool IsDoubleSided = false;
};

} // namespace engine

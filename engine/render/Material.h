#pragma once

#include <glm/vec4.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderIds.h"

namespace engine {

// A named shader value of a material ("_BlendPhase", "_BlendColor"); a float is kept in x.
struct MaterialValue {
    std::string Name;
    glm::vec4 Value{0.0f};
};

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
    // Named floats, colours and vectors the shaders read by name; copied with the material. A
    // handful at most, so a linear search is the fastest lookup and setting a known one never
    // allocates.
    std::vector<MaterialValue> Values;

    [[nodiscard]] const glm::vec4* FindValue(std::string_view name) const {
        for (const MaterialValue& value : Values) {
            if (value.Name == name) return &value.Value;
        }
        return nullptr;
    }
    void SetValue(std::string_view name, const glm::vec4& value) {
        for (MaterialValue& existing : Values) {
            if (existing.Name == name) {
                existing.Value = value;
                return;
            }
        }
        Values.push_back({std::string(name), value});
    }
};

} // namespace engine

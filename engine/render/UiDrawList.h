#pragma once

#include "engine/render/RenderIds.h"

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

// One corner of an interface quad: screen pixels with the origin at the bottom left, texture
// coordinates with v = 0 at the image's bottom row, a straight (not premultiplied) colour.
struct UiVertex {
    glm::vec2 Position{0.0f};
    glm::vec2 Uv{0.0f};
    glm::vec4 Color{1.0f};
};

// How a draw reads its texture.
enum class UiShade : uint8_t {
    Image,    // colour x texel (white without a texture)
    Coverage, // glyph coverage: the colour with the texel's alpha
    Hole,     // a cover with the texture's shape cut out: the colour x (1 - texel alpha)
};

// A run of triangles sharing texture, shade and clip rectangle.
struct UiDrawCommand {
    TextureId Texture;
    UiShade Shade = UiShade::Image;
    uint32_t FirstIndex = 0;
    uint32_t IndexCount = 0;
    // Screen pixels (x, y, width, height), bottom-left origin; width < 0 is no clip.
    glm::ivec4 Clip{0, 0, -1, -1};
};

// The interface of one frame, drawn over the 3D cameras. Built by the interface layer, which keeps
// it between frames and reuses its capacity.
struct UiDrawList {
    std::vector<UiVertex> Vertices;
    std::vector<uint32_t> Indices;
    std::vector<UiDrawCommand> Commands;

    void Clear() {
        Vertices.clear();
        Indices.clear();
        Commands.clear();
    }
    // Appends a quad (corners counter-clockwise from the bottom left) to the last command when it
    // draws with the same texture, shade and clip; otherwise to a new one.
    void AddQuad(const UiVertex (&corners)[4], TextureId texture, UiShade shade, const glm::ivec4& clip);
};

} // namespace engine

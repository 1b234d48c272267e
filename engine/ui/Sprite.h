#pragma once

#include "engine/render/RenderIds.h"

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

// A picture the interface draws, by resource path ("Sprites/Coin"): an SVG rasterised by librsvg
// at the size it is shown at (re-rasterised when shown larger than before), or a PNG read by stb.
// Size is the picture's own size in canvas units (the SVG's or PNG's pixels); Border is the
// nine-slice border (left, bottom, right, top) in the same units, from the optional record beside
// it ("Sprites/Panel.json": {"border": [l, b, r, t]}).
struct Sprite {
    std::string Path;
    std::string Name; // the file name, "Coin"
    glm::vec2 Size{0.0f};
    glm::vec4 Border{0.0f};
    TextureId Texture;
    // The scale the texture was rasterised at (texture pixels per canvas unit); 1 for a PNG.
    float RasterScale = 0.0f;
    bool IsVector = false;
};

} // namespace engine

/*
 * Batches interface quads into shared vertex and index arrays, opening a new command only when
 * texture, shade or clip differs from the last one, so quads keep the order they were added in.
 */
#include "engine/render/UiDrawList.h"

namespace engine {

void UiDrawList::AddQuad(const UiVertex (&corners)[4], TextureId texture, UiShade shade, const glm::ivec4& clip) {
    if (Commands.empty() || Commands.back().Texture != texture || Commands.back().Shade != shade ||
        Commands.back().Clip != clip) {
        Commands.push_back({texture, shade, static_cast<uint32_t>(Indices.size()), 0, clip});
    }
    const auto base = static_cast<uint32_t>(Vertices.size());
    Vertices.insert(Vertices.end(), std::begin(corners), std::end(corners));
    // Indices count from the start of the whole list: the third quad has base 8 and adds 8, 9, 10,
    // 8, 10, 11.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) Indices.push_back(base + i);
    Commands.back().IndexCount += 6;
}

} // namespace engine

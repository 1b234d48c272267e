#pragma once

#include "engine/nav/NavTypes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

// Detour tile data, freed with Detour's allocator unless handed to a navigation mesh.
struct NavTileData {
    struct Free {
        void operator()(unsigned char* data) const;
    };
    std::unique_ptr<unsigned char, Free> Data;
    int Size = 0;
};

// Builds one tile of the surface from the sources that reach into it (Recast: rasterise, filter,
// regions, contours, polygons, detail) and the links starting in it. Pure: the same input gives
// the same bytes. Polygons get area 0 and flag 1, links flag 1.
class NavTileBuilder {
public:
    explicit NavTileBuilder(const NavSurfaceSettings& settings);

    float TileWidth() const;
    // The tile's box on the ground plane, without the border.
    void TileBounds(int tileX, int tileZ, glm::vec3& min, glm::vec3& max) const;
    // Empty data when nothing walkable lies in the tile.
    [[nodiscard]] NavTileData Build(int tileX, int tileZ, std::span<const NavSource* const> sources,
                                    std::span<const NavLinkDesc> links) const;

private:
    NavSurfaceSettings mSettings;
    // Scratch kept between builds; a builder is used by one thread at a time.
    mutable std::vector<unsigned char> mAreas;
    mutable std::vector<float> mLinkVerts;
    mutable std::vector<float> mLinkRadii;
    mutable std::vector<unsigned char> mLinkDirs;
    mutable std::vector<unsigned char> mLinkAreas;
    mutable std::vector<unsigned short> mLinkFlags;
    mutable std::vector<unsigned int> mLinkIds;
};

} // namespace engine

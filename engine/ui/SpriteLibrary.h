#pragma once

#include "engine/ui/Sprite.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RenderDevice;
class Resources;

// Every sprite the interface has loaded, by resource path; a World service owned by the interface
// system. A missing or unreadable picture is logged once and answered with nullptr, so the caller
// draws nothing (or its plain colour). Main thread only.
class SpriteLibrary {
public:
    // SVGs are never rasterised beyond this many pixels on a side.
    static constexpr float kMaxRasterSide = 2048.0f;

    SpriteLibrary(Resources& resources, RenderDevice* device);
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    // The sprite, loaded on first use. Its texture (none headless) covers at least rasterScale
    // texture pixels per canvas unit when it is an SVG: asking for more re-rasterises it.
    [[nodiscard]] const Sprite* Get(std::string_view path, float rasterScale = 1.0f);
    // Drops every texture (the device goes away).
    void Clear();

private:
    struct Entry {
        Sprite Value;
        bool Missing = false;
        std::string SvgFile;
    };
    bool Load(Entry& entry, std::string_view path);
    void Rasterise(Entry& entry, float scale);

    Resources& mResources;
    RenderDevice* mDevice;
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> mEntries;
    std::vector<std::uint8_t> mScratch;
};

} // namespace engine

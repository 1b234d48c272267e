#pragma once

#include "engine/text/Font.h"
#include "engine/text/FontAsset.h"
#include "engine/text/FontResolver.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

struct FT_LibraryRec_;

namespace engine {

// Every font face the game has opened, by font asset. Owned by the engine context (a World
// service); tests make their own. Opening is lazy: nothing touches fontconfig or FreeType until the
// first text asks for a font. Main thread only.
class FontLibrary {
public:
    // The family every text falls back to; fonts-dejavu-core is part of the setup.
    static constexpr const char* kFallbackFamily = "DejaVu Sans";

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face for asset. A family that is not installed (or an empty one) is logged once and
    // answered with the fallback family in the asset's style. nullptr only when not even the fallback
    // can be opened (logged); callers then measure nothing and draw nothing.
    [[nodiscard]] Font* Get(const FontAsset& asset);
    // The fallback family's regular face.
    [[nodiscard]] Font* Default();

    [[nodiscard]] FontResolver& Resolver() { return mResolver; }

private:
    Font* OpenFile(const FontFile& file);
    bool EnsureFreeType();

    FontResolver mResolver;
    FT_LibraryRec_* mFreeType = nullptr;
    bool mTriedFreeType = false;
    // Resolutions by (family, style) as asked, including fallbacks (nullptr: nothing could be opened),
    // so a missing family is looked up and logged once.
    std::map<std::pair<std::string, std::string>, Font*> mByAsset;
    // Faces by file and index: two assets naming the same face share it.
    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> mFaces;
};

} // namespace engine

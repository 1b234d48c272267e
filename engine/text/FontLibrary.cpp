/*
 * Turns a font asset into an open face in two cached steps: the resolver maps family and style to
 * a file, and OpenFile maps the file and face index to one shared Font. The asset cache holds
 * plain pointers into the face cache, which owns the fonts and drops none before destruction, so
 * returned pointers stay valid as long as the library.
 */
#include "engine/text/FontLibrary.h"

#include "engine/log/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace engine {

FontLibrary::FontLibrary() = default;

FontLibrary::~FontLibrary() {
    // Faces before the library that made them.
    mByAsset.clear();
    mFaces.clear();
    if (mFreeType != nullptr) FT_Done_FreeType(mFreeType);
}

bool FontLibrary::EnsureFreeType() {
    if (!mTriedFreeType) {
        // Set before the attempt, so a failed start is logged once and not repeated.
        mTriedFreeType = true;
        if (FT_Init_FreeType(&mFreeType) != 0) {
            mFreeType = nullptr;
            LogError("Font: FreeType could not start; texts have no font");
        }
    }
    return mFreeType != nullptr;
}

Font* FontLibrary::OpenFile(const FontFile& file) {
    if (!EnsureFreeType()) return nullptr;
    const auto key = std::make_pair(file.path.string(), file.faceIndex);
    if (auto it = mFaces.find(key); it != mFaces.end()) return it->second.get();
    std::unique_ptr<Font> font = Font::Open(mFreeType, file);
    Font* result = font.get();
    // Only opened faces are stored; a failure is remembered per asset by Get instead.
    if (font) mFaces.emplace(key, std::move(font));
    return result;
}

Font* FontLibrary::Get(const FontAsset& asset) {
    const auto key = std::make_pair(asset.family, asset.style);
    if (auto it = mByAsset.find(key); it != mByAsset.end()) return it->second;

    Font* font = nullptr;
    if (auto file = mResolver.Find(asset.family, asset.style)) font = OpenFile(*file);
    // Reached when the family wasn't found or its file didn't open. The fallback family itself is
    // excluded, since asking again would repeat the same lookup.
    if (font == nullptr && asset.family != kFallbackFamily) {
        LogWarning(asset.family.empty() ? std::string("Font: a font names no family; using ") + kFallbackFamily
                                        : "Font: family '" + asset.family + "' is not installed; using " + kFallbackFamily);
        if (auto file = mResolver.Find(kFallbackFamily, asset.style)) font = OpenFile(*file);
    }
    if (font == nullptr) LogError(std::string("Font: the fallback family ") + kFallbackFamily + " cannot be opened");
    mByAsset.emplace(key, font);
    return font;
}

Font* FontLibrary::Default() { return Get(FontAsset{kFallbackFamily, ""}); }

} // namespace engine

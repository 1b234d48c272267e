#pragma once

#include "engine/text/Font.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

namespace engine {

// Where a rasterised glyph sits in the atlas, in pixels, with its placement relative to the pen.
struct AtlasGlyph {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int bearingX = 0;
    int bearingY = 0;
};

// Glyph coverage bitmaps packed into one alpha texture, for the interface's text drawing: glyphs are
// rasterised once per font and whole pixel size and placed on shelves, rows top to bottom. A full
// atlas refuses new glyphs (the caller may Clear it and re-add what it shows). Main thread only.
class GlyphAtlas {
public:
    GlyphAtlas(int width, int height);

    // The glyph's place, rasterising and packing it on first use. Nothing when the glyph cannot be
    // rendered or no longer fits. Zero-size glyphs (spaces) take no room.
    [[nodiscard]] std::optional<AtlasGlyph> Add(Font& font, std::uint32_t glyph, int pixelSize);
    // Shapes text and adds every glyph; false when some glyph could not be added.
    [[nodiscard]] bool AddText(Font& font, std::string_view text, int pixelSize);
    [[nodiscard]] std::optional<AtlasGlyph> Find(const Font& font, std::uint32_t glyph, int pixelSize) const;

    // Forgets every glyph and clears the pixels; the size stays.
    void Clear();

    [[nodiscard]] int Width() const { return mWidth; }
    [[nodiscard]] int Height() const { return mHeight; }
    [[nodiscard]] int GlyphCount() const { return static_cast<int>(mGlyphs.size()); }
    // Width x Height coverage values, row after row.
    [[nodiscard]] const std::vector<std::uint8_t>& Alpha() const { return mAlpha; }
    // The same as white RGBA pixels with the coverage in alpha, for an RGBA texture upload.
    void ToRgba(std::vector<std::uint8_t>& out) const;

private:
    using Key = std::tuple<const Font*, std::uint32_t, int>;

    int mWidth;
    int mHeight;
    int mShelfX = 0;
    int mShelfY = 0;
    int mShelfHeight = 0;
    std::vector<std::uint8_t> mAlpha;
    std::map<Key, AtlasGlyph> mGlyphs;
    GlyphBitmap mScratch;
    std::vector<ShapedGlyph> mShaped;
};

} // namespace engine

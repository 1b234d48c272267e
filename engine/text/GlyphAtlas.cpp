/*
 * Packs rendered glyphs into one alpha image, left to right on horizontal shelves, and remembers
 * where each went. Add returns a known glyph's place or renders and places a new one; AddText
 * shapes a string and adds each resulting glyph. Space is never reclaimed singly, only by Clear,
 * which makes earlier placements stale.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Keeps linear filtering from bleeding a neighbour into a glyph's edge.
constexpr int kPadding = 1;

} // namespace

GlyphAtlas::GlyphAtlas(int width, int height)
    : mWidth(std::max(width, 1)), mHeight(std::max(height, 1)),
      mAlpha(static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight), 0) {}

std::optional<AtlasGlyph> GlyphAtlas::Find(const Font& font, std::uint32_t glyph, int pixelSize) const {
    // The font is part of the key by address, so an entry has meaning only while that Font lives.
    const auto it = mGlyphs.find(Key{&font, glyph, pixelSize});
    if (it == mGlyphs.end()) return std::nullopt;
    return it->second;
}

std::optional<AtlasGlyph> GlyphAtlas::Add(Font& font, std::uint32_t glyph, int pixelSize) {
    const Key key{&font, glyph, pixelSize};
    if (const auto it = mGlyphs.find(key); it != mGlyphs.end()) return it->second;
    if (!font.RenderGlyph(glyph, pixelSize, mScratch)) return std::nullopt;

    AtlasGlyph placed;
    placed.width = mScratch.width;
    placed.height = mScratch.height;
    placed.bearingX = mScratch.bearingX;
    placed.bearingY = mScratch.bearingY;
    // A glyph without pixels, such as a space, takes no room but is still recorded, so it counts
    // as added.
    if (placed.width > 0 && placed.height > 0) {
        const int needWidth = placed.width + kPadding;
        const int needHeight = placed.height + kPadding;
        if (needWidth > mWidth) return std::nullopt;
        // In a 64-wide atlas with the shelf filled to 50, a 13-wide glyph needs 14 and just fits;
        // a 14-wide one needs 15 and opens a new shelf.
        if (mShelfX + needWidth > mWidth) {
            mShelfY += mShelfHeight;
            mShelfX = 0;
            mShelfHeight = 0;
        }
        if (mShelfY + needHeight > mHeight) return std::nullopt;
        placed.x = mShelfX;
        placed.y = mShelfY;
        for (int row = 0; row < placed.height; ++row) {
            std::memcpy(mAlpha.data() + static_cast<std::size_t>(placed.y + row) * mWidth + placed.x,
                        mScratch.alpha.data() + static_cast<std::size_t>(row) * placed.width,
                        static_cast<std::size_t>(placed.width));
        }
        mShelfX += needWidth;
        // The tallest glyph so far sets where the next shelf starts.
        mShelfHeight = std::max(mShelfHeight, needHeight);
    }
    mGlyphs.emplace(key, placed);
    return placed;
}

bool GlyphAtlas::AddText(Font& font, std::string_view text, int pixelSize) {
    font.Shape(text, static_cast<float>(pixelSize), mShaped);
    bool all = true;
    for (const ShapedGlyph& shaped : mShaped) {
        // Carries on after a failure, since a smaller glyph later in the text may still fit.
        if (!Add(font, shaped.glyph, pixelSize)) all = false;
    }
    return all;
}

void GlyphAtlas::Clear() {
    mGlyphs.clear();
    std::fill(mAlpha.begin(), mAlpha.end(), std::uint8_t{0});
    mShelfX = 0;
    mShelfY = 0;
    mShelfHeight = 0;
}

void GlyphAtlas::ToRgba(std::vector<std::uint8_t>& out) const {
    out.resize(mAlpha.size() * 4);
    for (std::size_t i = 0; i < mAlpha.size(); ++i) {
        // Colour is white throughout and coverage goes to alpha, so a coverage of 128 becomes 255,
        // 255, 255, 128.
        out[i * 4 + 0] = 255;
        out[i * 4 + 1] = 255;
        out[i * 4 + 2] = 255;
        out[i * 4 + 3] = mAlpha[i];
    }
}

} // namespace engine

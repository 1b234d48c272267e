/*
 * Checks, with real fonts, that glyph bitmaps are packed into a one-byte-per-pixel image and can
 * be looked up again. AddText renders and places what a string needs at a pixel size, Find returns
 * a placement by font, glyph index and size, and Alpha exposes the pixels that the coverage and
 * RGBA checks read. A null font stops either test early, because the later steps dereference it.
 */
#include "engine/text/GlyphAtlas.h"

#include "engine/text/FontLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Alpha is stored row by row, so a pixel sits at y * Width() + x. A glyph of zero width or height
// counts 0.
int CoverageIn(const engine::GlyphAtlas& atlas, const engine::AtlasGlyph& glyph) {
    int covered = 0;
    for (int y = glyph.y; y < glyph.y + glyph.height; ++y) {
        for (int x = glyph.x; x < glyph.x + glyph.width; ++x) {
            if (atlas.Alpha()[static_cast<std::size_t>(y) * atlas.Width() + x] > 0) ++covered;
        }
    }
    return covered;
}

// Edges are half open, so neighbours may touch: x 0 with width 10 does not overlap x 10.
bool Overlap(const engine::AtlasGlyph& a, const engine::AtlasGlyph& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(GlyphAtlasTests, PacksRenderedGlyphsWithoutOverlapAndReusesThem) {
    engine::FontLibrary library;
    engine::Font* font = library.Get({"Noto Sans CJK JP", ""});
    ASSERT_NE(font, nullptr);
    engine::GlyphAtlas atlas(256, 256);
    ASSERT_TRUE(atlas.AddText(*font, "Splotch \xE3\x81\x82", 32));  // "Splotch あ"

    std::vector<engine::ShapedGlyph> shaped;
    font->Shape("Splotch \xE3\x81\x82", 32.0f, shaped);
    std::vector<engine::AtlasGlyph> placed;
    for (const engine::ShapedGlyph& glyph : shaped) {
        const auto found = atlas.Find(*font, glyph.glyph, 32);
        ASSERT_TRUE(found.has_value());
        if (found->width == 0) continue;  // the space
        EXPECT_GT(CoverageIn(atlas, *found), 0);
        EXPECT_LE(found->x + found->width, atlas.Width());
        EXPECT_LE(found->y + found->height, atlas.Height());
        placed.push_back(*found);
    }
    // "Splotch" repeats no letter, so every visible glyph has its own place.
    ASSERT_EQ(placed.size(), 8u);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (std::size_t j = i + 1; j < placed.size(); ++j) EXPECT_FALSE(Overlap(placed[i], placed[j]));
    }

    const int count = atlas.GlyphCount();
    ASSERT_TRUE(atlas.AddText(*font, "plot", 32));
    EXPECT_EQ(atlas.GlyphCount(), count);  // p, l, o, t are already there
    ASSERT_TRUE(atlas.AddText(*font, "plot", 16));
    // Size is part of a glyph's identity, so the same four letters at 16 need four new places.
    EXPECT_EQ(atlas.GlyphCount(), count + 4);

    std::vector<std::uint8_t> rgba;
    atlas.ToRgba(rgba);
    ASSERT_EQ(rgba.size(), atlas.Alpha().size() * 4);
    const std::size_t at = static_cast<std::size_t>(placed[0].y) * atlas.Width() + placed[0].x;
    for (std::size_t i = at; i < at + 64; ++i) {
        EXPECT_EQ(rgba[i * 4 + 3], atlas.Alpha()[i]);
        EXPECT_EQ(rgba[i * 4], 255);
    }
}

TEST(GlyphAtlasTests, AFullAtlasRefusesGlyphsUntilCleared) {
    engine::FontLibrary library;
    engine::Font* font = library.Default();
    ASSERT_NE(font, nullptr);
    engine::GlyphAtlas atlas(64, 64);
    // Running out of room returns false but keeps the glyphs already placed, hence the count above
    // zero.
    EXPECT_FALSE(atlas.AddText(*font, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 40));
    EXPECT_GT(atlas.GlyphCount(), 0);
    atlas.Clear();
    EXPECT_EQ(atlas.GlyphCount(), 0);
    EXPECT_TRUE(std::all_of(atlas.Alpha().begin(), atlas.Alpha().end(), [](std::uint8_t a) { return a == 0; }));
    EXPECT_TRUE(atlas.AddText(*font, "AB", 40));
}

} // namespace

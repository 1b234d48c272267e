/*
 * Opens a font file twice, once through FreeType to rasterise glyphs and once through HarfBuzz to
 * shape and measure text. Metrics and Shape work in the font's design units and scale to pixels at
 * the end, so they don't depend on the size FreeType was last set to. Shape yields glyph indices,
 * which RenderGlyph accepts to produce bitmaps. Shape reuses one HarfBuzz buffer and RenderGlyph
 * one FreeType glyph slot, so both copy their results out before returning.
 */
#include "engine/text/Font.h"

#include "engine/log/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {

std::unique_ptr<Font> Font::Open(FT_LibraryRec_* library, const FontFile& file) {
    const std::string path = file.path.string();
    if (library == nullptr) return nullptr;
    // Held by a unique_ptr from the start, so each early return below runs the destructor, which
    // releases only the handles already set.
    std::unique_ptr<Font> font(new Font());
    font->mFile = file;
    if (FT_New_Face(library, path.c_str(), file.faceIndex, &font->mFace) != 0) {
        font->mFace = nullptr;
        LogError("Font: cannot open " + path + " face " + std::to_string(file.faceIndex));
        return nullptr;
    }
    // HarfBuzz reads the file itself so shaping uses the font's design units, untouched by the pixel
    // size FreeType was last set to for rendering.
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (blob == nullptr) {
        LogError("Font: cannot read " + path);
        return nullptr;
    }
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned int>(file.faceIndex));
    // HarfBuzz objects are reference counted: the face keeps the blob and the font keeps the face,
    // so dropping the local references here and below frees nothing still in use.
    hb_blob_destroy(blob);
    font->mUnitsPerEm = static_cast<int>(hb_face_get_upem(face));
    // Metrics and Shape divide by this value, so it must stay positive.
    if (font->mUnitsPerEm <= 0) font->mUnitsPerEm = 1000;
    font->mHbFont = hb_font_create(face);
    hb_face_destroy(face);
    // With the scale equal to the units per em, HarfBuzz reports positions in plain design units.
    hb_font_set_scale(font->mHbFont, font->mUnitsPerEm, font->mUnitsPerEm);
    font->mBuffer = hb_buffer_create();
    if (!hb_buffer_allocation_successful(font->mBuffer)) {
        LogError("Font: out of memory opening " + path);
        return nullptr;
    }
    return font;
}

Font::~Font() {
    if (mBuffer != nullptr) hb_buffer_destroy(mBuffer);
    if (mHbFont != nullptr) hb_font_destroy(mHbFont);
    if (mFace != nullptr) FT_Done_Face(mFace);
}

FontMetrics Font::Metrics(float pixelSize) const {
    hb_font_extents_t extents{};
    if (!hb_font_get_h_extents(mHbFont, &extents)) {
        // A face without horizontal extents gets an 80/20 split: with 1000 units at 20 pixels that
        // is ascender 16, descender -4 and line height 20.
        extents.ascender = static_cast<hb_position_t>(mUnitsPerEm * 0.8);
        extents.descender = -static_cast<hb_position_t>(mUnitsPerEm * 0.2);
        extents.line_gap = 0;
    }
    const float scale = pixelSize / static_cast<float>(mUnitsPerEm);
    FontMetrics metrics;
    metrics.ascender = static_cast<float>(extents.ascender) * scale;
    metrics.descender = static_cast<float>(extents.descender) * scale;
    // The descender is negative, so subtracting it adds the depth below the baseline.
    metrics.lineHeight = static_cast<float>(extents.ascender - extents.descender + extents.line_gap) * scale;
    return metrics;
}

bool Font::HasGlyph(char32_t codePoint) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(mHbFont, static_cast<hb_codepoint_t>(codePoint), &glyph) != 0;
}

void Font::Shape(std::string_view text, float pixelSize, std::vector<ShapedGlyph>& out) const {
    out.clear();
    if (text.empty()) return;
    // The buffer still holds the previous run; without clearing, the new text would be appended to
    // it.
    hb_buffer_clear_contents(mBuffer);
    hb_buffer_add_utf8(mBuffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    // Sets direction, script and language from the text just added, so it has to run after the
    // text goes in and before shaping.
    hb_buffer_guess_segment_properties(mBuffer);
    hb_shape(mHbFont, mBuffer, nullptr, 0);

    unsigned int count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(mBuffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(mBuffer, &count);
    const float scale = pixelSize / static_cast<float>(mUnitsPerEm);
    out.reserve(count);
    for (unsigned int i = 0; i < count; ++i) {
        ShapedGlyph glyph;
        // After shaping, codepoint holds a glyph index of this face, no longer a Unicode value.
        glyph.glyph = infos[i].codepoint;
        glyph.cluster = infos[i].cluster;
        // Design units to pixels: an advance of 1024 in a 2048-unit font at 16 pixels becomes 8.
        glyph.advance = static_cast<float>(positions[i].x_advance) * scale;
        glyph.offsetX = static_cast<float>(positions[i].x_offset) * scale;
        glyph.offsetY = static_cast<float>(positions[i].y_offset) * scale;
        out.push_back(glyph);
    }
}

bool Font::RenderGlyph(std::uint32_t glyph, int pixelSize, GlyphBitmap& out) {
    out = GlyphBitmap{};
    if (pixelSize <= 0) return false;
    if (pixelSize != mRenderSize) {
        if (FT_Set_Pixel_Sizes(mFace, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
        // Remembered only after FreeType accepted the size, so a refused size is tried again on
        // the next call.
        mRenderSize = pixelSize;
    }
    if (FT_Load_Glyph(mFace, glyph, FT_LOAD_RENDER) != 0) return false;
    const FT_GlyphSlot slot = mFace->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // The copy below assumes one byte per pixel, so other formats are refused; an empty bitmap
    // passes whatever its mode.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.width > 0) return false;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.bearingX = slot->bitmap_left;
    out.bearingY = slot->bitmap_top;
    out.alpha.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int row = 0; row < out.height; ++row) {
        // A negative pitch stores rows bottom-up.
        const int sourceRow = bitmap.pitch >= 0 ? row : out.height - 1 - row;
        // Source rows may be padded, so they are stepped by the pitch, while the output rows are
        // packed at exactly the glyph's width.
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(sourceRow) * std::abs(bitmap.pitch);
        std::memcpy(out.alpha.data() + static_cast<std::size_t>(row) * out.width, source, static_cast<std::size_t>(out.width));
    }
    return true;
}

} // namespace engine

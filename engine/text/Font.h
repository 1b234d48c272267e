#pragma once

#include "engine/text/FontResolver.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;
struct hb_buffer_t;

namespace engine {

// One glyph of a shaped run. Positions are in pixels at the size the run was shaped at.
struct ShapedGlyph {
    std::uint32_t glyph = 0;
    // Byte offset in the UTF-8 text of the first character this glyph shows.
    std::uint32_t cluster = 0;
    float advance = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};

// Vertical metrics in pixels at one size. descender is below the baseline, so negative.
struct FontMetrics {
    float ascender = 0.0f;
    float descender = 0.0f;
    // Baseline to baseline.
    float lineHeight = 0.0f;
};

// A coverage bitmap of one glyph, 8-bit alpha, rows top to bottom.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    // From the pen position to the bitmap's left edge, and from the baseline up to its top row.
    int bearingX = 0;
    int bearingY = 0;
    std::vector<std::uint8_t> alpha;
};

// An opened font face: HarfBuzz shapes and measures it from the file's own metrics, unhinted, so
// every measure scales linearly with the size; FreeType rasterises it. Owned by FontLibrary, which
// keeps the FreeType library alive as long as its fonts.
class Font {
public:
    // Nothing (logged) when the file cannot be read as a font.
    [[nodiscard]] static std::unique_ptr<Font> Open(FT_LibraryRec_* library, const FontFile& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    [[nodiscard]] const FontFile& File() const { return mFile; }
    [[nodiscard]] int UnitsPerEm() const { return mUnitsPerEm; }
    [[nodiscard]] FontMetrics Metrics(float pixelSize) const;
    // True when the face has a glyph for the code point (fallbacks and tests check script coverage).
    [[nodiscard]] bool HasGlyph(char32_t codePoint) const;

    // Shapes one line of UTF-8 text (invalid bytes show as the missing glyph) at pixelSize into out,
    // replacing its content. Reuses one internal buffer: main thread only.
    void Shape(std::string_view text, float pixelSize, std::vector<ShapedGlyph>& out) const;

    // Renders glyph at a whole pixel size; false when FreeType cannot. Spaces give an empty bitmap.
    [[nodiscard]] bool RenderGlyph(std::uint32_t glyph, int pixelSize, GlyphBitmap& out);

private:
    Font() = default;

    FontFile mFile;
    FT_FaceRec_* mFace = nullptr;
    hb_font_t* mHbFont = nullptr;
    hb_buffer_t* mBuffer = nullptr;
    int mUnitsPerEm = 1000;
    int mRenderSize = 0;
};

} // namespace engine

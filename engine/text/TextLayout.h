#pragma once

#include "engine/text/Font.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The extent of laid-out text, in pixels.
struct TextExtent {
    float width = 0.0f;
    float height = 0.0f;
    int lineCount = 0;
};

// One laid-out line: a byte range of the measured text and its width without trailing spaces.
struct TextLine {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    float width = 0.0f;
};

// Breaks text into lines and measures it with one font. Line feeds always break; with a wrap width,
// lines also break at spaces and between CJK characters, and a word longer than the width stays
// whole (it overflows, and auto-size shrinks it). Holds its scratch buffers, so an owner that
// measures repeatedly allocates nothing once warm. Main thread only.
class TextLayout {
public:
    // wrapWidth <= 0 disables wrapping. Empty text has no lines and no extent; each line feed adds a
    // line, also a final one. Height is the first line's ascender to the last line's descender.
    TextExtent Measure(const Font& font, std::string_view text, float pixelSize, float wrapWidth = 0.0f);

    // The largest size in [minSize, maxSize] at which text fits a box of boxWidth x boxHeight (a
    // side <= 0 is unbounded), wrapping at the box width when wrap is set; minSize when even that
    // does not fit. Sizes are found to 1/100 pixel.
    float FitSize(const Font& font, std::string_view text, float boxWidth, float boxHeight, float minSize,
                  float maxSize, bool wrap);

    // The lines of the last Measure.
    [[nodiscard]] const std::vector<TextLine>& Lines() const { return mLines; }

    // Text with rich-text tags (<b>, </color>, <color=#fff>, <sprite=3>, <size=50%>) removed, for
    // measuring what is shown. A '<' that does not open a tag of that form is kept.
    static void StripTags(std::string_view text, std::string& out);

private:
    void LayOutParagraph(const Font& font, std::string_view text, std::uint32_t offset, float pixelSize,
                         float wrapWidth);
    [[nodiscard]] bool Fits(const Font& font, std::string_view text, float size, float boxWidth, float boxHeight,
                            bool wrap);

    std::vector<ShapedGlyph> mGlyphs;
    std::vector<float> mPrefix;
    std::vector<std::uint8_t> mFlags;
    std::vector<TextLine> mLines;
};

} // namespace engine

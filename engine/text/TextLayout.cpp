/*
 * Splits text into lines from shaped glyph advances and searches for the largest size that fits a
 * box. Measure cuts at line feeds and hands each paragraph to LayOutParagraph, which shapes it,
 * marks where lines may break and appends to mLines. FitSize runs Measure through Fits at one size
 * after another, sharing the same buffers, so Lines() afterwards describes the last size tried;
 * call Measure with the returned size before using them. StripTags is separate: Measure counts
 * tags as ordinary text unless they were removed beforehand.
 */
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::uint8_t kSpace = 1;
constexpr std::uint8_t kBreakBefore = 2;
// In pixels: both the slack allowed when comparing with the box and the size interval at which the
// search stops.
constexpr float kFitEpsilon = 0.01f;
// Bounds the search: 24 halvings bring a range of up to about 167,000 pixels down to kFitEpsilon.
constexpr int kFitIterations = 24;

// The code point starting at text[at]; invalid bytes read as themselves, which are never CJK.
char32_t DecodeAt(std::string_view text, std::size_t at) {
    std::size_t length = 1;
    const std::optional<char32_t> code = DecodeUtf8At(text, at, length);
    // A lone byte is at most 0xFF, below the ranges in BreaksAnywhere.
    return code ? *code : static_cast<unsigned char>(text[at]);
}

// Scripts written without spaces between words: a line may break next to any of their characters.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool IsTagNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
}

} // namespace

TextExtent TextLayout::Measure(const Font& font, std::string_view text, float pixelSize, float wrapWidth) {
    // Cleared before the early return, so empty text or a size of zero also leaves Lines() empty.
    mLines.clear();
    TextExtent extent;
    if (text.empty() || pixelSize <= 0.0f) return extent;
    std::size_t start = 0;
    while (true) {
        const std::size_t feed = text.find('\n', start);
        const std::size_t end = feed == std::string_view::npos ? text.size() : feed;
        std::string_view paragraph = text.substr(start, end - start);
        // With "\r\n" line ends the '\r' is neither shaped nor counted in the line's byte range.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        LayOutParagraph(font, paragraph, static_cast<std::uint32_t>(start), pixelSize, wrapWidth);
        if (feed == std::string_view::npos) break;
        start = feed + 1;
    }
    const FontMetrics metrics = font.Metrics(pixelSize);
    extent.lineCount = static_cast<int>(mLines.size());
    for (const TextLine& line : mLines) extent.width = std::max(extent.width, line.width);
    // The descender is negative below the baseline, so subtracting it adds height: three lines
    // with line height 20, ascender 15 and descender -5 give 2 * 20 + 15 + 5 = 60.
    extent.height = static_cast<float>(extent.lineCount - 1) * metrics.lineHeight + metrics.ascender - metrics.descender;
    return extent;
}

void TextLayout::LayOutParagraph(const Font& font, std::string_view text, std::uint32_t offset, float pixelSize,
                                 float wrapWidth) {
    font.Shape(text, pixelSize, mGlyphs);
    const std::size_t count = mGlyphs.size();
    if (count == 0) {
        mLines.push_back({offset, offset, 0.0f});
        return;
    }
    // mPrefix[k] is the summed advance of the first k glyphs, so glyphs a up to b measure
    // mPrefix[b] - mPrefix[a] without another loop.
    mPrefix.assign(count + 1, 0.0f);
    mFlags.assign(count, 0);
    char32_t previous = 0;
    for (std::size_t i = 0; i < count; ++i) {
        mPrefix[i + 1] = mPrefix[i] + mGlyphs[i].advance;
        const std::size_t cluster = std::min<std::size_t>(mGlyphs[i].cluster, text.size() - 1);
        const char32_t c = DecodeAt(text, cluster);
        const bool space = c == ' ' || c == '\t' || c == 0x3000;
        if (space) mFlags[i] |= kSpace;
        if (i > 0) {
            const bool afterSpace = (mFlags[i - 1] & kSpace) != 0;
            // A space never gets a break before it, so it stays at the end of the line it follows;
            // this includes U+3000, which BreaksAnywhere would accept.
            if ((afterSpace && !space) || (!space && (BreaksAnywhere(c) || BreaksAnywhere(previous)))) {
                mFlags[i] |= kBreakBefore;
            }
        }
        previous = c;
    }

    const auto lineEndByte = [&](std::size_t glyphEnd) {
        return glyphEnd >= count ? static_cast<std::uint32_t>(text.size()) : mGlyphs[glyphEnd].cluster;
    };
    // The width leaves out trailing spaces but the byte range keeps them, so the wrapped lines of
    // a paragraph join without gaps.
    const auto emit = [&](std::size_t begin, std::size_t end) {
        std::size_t visibleEnd = end;
        while (visibleEnd > begin && (mFlags[visibleEnd - 1] & kSpace) != 0) --visibleEnd;
        const float width = mPrefix[visibleEnd] - mPrefix[begin];
        mLines.push_back({offset + mGlyphs[begin].cluster, offset + lineEndByte(end), width});
    };

    const bool wrap = wrapWidth > 0.0f;
    std::size_t lineStart = 0;
    std::size_t lastBreak = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > lineStart && (mFlags[i] & kBreakBefore) != 0) lastBreak = i;
        const bool space = (mFlags[i] & kSpace) != 0;
        if (wrap && !space && lastBreak > lineStart && mPrefix[i + 1] - mPrefix[lineStart] > wrapWidth) {
            emit(lineStart, lastBreak);
            lineStart = lastBreak;
        }
    }
    emit(lineStart, count);
}

bool TextLayout::Fits(const Font& font, std::string_view text, float size, float boxWidth, float boxHeight,
                      bool wrap) {
    const TextExtent extent = Measure(font, text, size, wrap ? boxWidth : 0.0f);
    return (boxWidth <= 0.0f || extent.width <= boxWidth + kFitEpsilon) &&
           (boxHeight <= 0.0f || extent.height <= boxHeight + kFitEpsilon);
}

float TextLayout::FitSize(const Font& font, std::string_view text, float boxWidth, float boxHeight, float minSize,
                          float maxSize, bool wrap) {
    if (maxSize < minSize) maxSize = minSize;
    if (Fits(font, text, maxSize, boxWidth, boxHeight, wrap)) return maxSize;
    if (!Fits(font, text, minSize, boxWidth, boxHeight, wrap)) return minSize;
    // Greedy wrapping never needs fewer lines at a larger size, so fitting is monotonic in the size.
    float low = minSize;
    float high = maxSize;
    // low has been found to fit and high not to, so low can be returned without another check.
    // From 10 to 20 the first size tried is 15, and ten halvings are enough.
    for (int i = 0; i < kFitIterations && high - low > kFitEpsilon; ++i) {
        const float middle = (low + high) * 0.5f;
        if (Fits(font, text, middle, boxWidth, boxHeight, wrap)) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return low;
}

void TextLayout::StripTags(std::string_view text, std::string& out) {
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            std::size_t name = i + 1;
            if (name < text.size() && text[name] == '/') ++name;
            // The closing '>' must exist and lie beyond name before text[name] is read; the test
            // on that character keeps "<3" and "a < b" as text.
            if (close != std::string_view::npos && name < close && IsTagNameChar(text[name])) {
                std::size_t nameEnd = name;
                while (nameEnd < close && IsTagNameChar(text[nameEnd])) ++nameEnd;
                // A tag is a name alone or a name followed by "=value" or " attributes".
                if (nameEnd == close || text[nameEnd] == '=' || text[nameEnd] == ' ') {
                    i = close + 1;
                    continue;
                }
            }
        }
        out.push_back(text[i]);
        ++i;
    }
}

} // namespace engine

/*
 * Checks text measurement, line breaking, size fitting and tag stripping against real fonts.
 * Measure returns the extent of a text at a size, with an optional wrap width, and leaves its
 * lines readable through Lines. FitSize searches a size range for a box, and its answer is
 * verified by measuring again at that size and slightly above it. Most expectations are relations
 * between measurements instead of fixed pixel values, so they do not depend on one font's exact
 * metrics.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/FontLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The fonts are borrowed from mLibrary, which therefore has to live as long as they are used. One
// layout object serves all measurements of a test, so results must not leak from one call into the
// next.
class TextLayoutTests : public ::testing::Test {
protected:
    void SetUp() override {
        mFont = mLibrary.Get({"DejaVu Sans", ""});
        ASSERT_NE(mFont, nullptr);
        mCjk = mLibrary.Get({"Noto Sans CJK SC", ""});
        ASSERT_NE(mCjk, nullptr);
    }

    engine::FontLibrary mLibrary;
    engine::Font* mFont = nullptr;
    engine::Font* mCjk = nullptr;
    engine::TextLayout mLayout;
};

TEST_F(TextLayoutTests, GrowsWithSizeAndLength) {
    const float sizes[] = {8.0f, 12.0f, 12.5f, 24.0f, 36.0f, 72.0f};
    const char* texts[] = {"Tap to play", "\xE7\x82\xB9\xE5\x87\xBB\xE5\xBC\x80\xE5\xA7\x8B"};  // 点击开始
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // The first byte picks the font: the Latin sample starts with T, the other goes to the
        // font that has Chinese glyphs.
        engine::Font* font = std::string(text)[0] == 'T' ? mFont : mCjk;
        float lastWidth = 0.0f;
        float lastHeight = 0.0f;
        for (const float size : sizes) {
            const engine::TextExtent extent = mLayout.Measure(*font, text, size);
            EXPECT_EQ(extent.lineCount, 1);
            EXPECT_GT(extent.width, lastWidth) << size;
            EXPECT_GT(extent.height, lastHeight) << size;
            lastWidth = extent.width;
            lastHeight = extent.height;
        }
    }
    float lastWidth = 0.0f;
    std::string text;
    for (const char* piece : {"P", "l", "a", "y", "!", "W", "i"}) {
        text += piece;
        const float width = mLayout.Measure(*mFont, text, 30.0f).width;
        EXPECT_GT(width, lastWidth) << text;
        lastWidth = width;
    }
}

TEST_F(TextLayoutTests, MeasuresWidthLinearlyInSize) {
    const float small = mLayout.Measure(*mFont, "Coins", 20.0f).width;
    const float large = mLayout.Measure(*mFont, "Coins", 40.0f).width;
    EXPECT_NEAR(large, 2.0f * small, 0.01f);
}

TEST_F(TextLayoutTests, BreaksLinesAtLineFeedsAndWhenWrapping) {
    const engine::TextExtent one = mLayout.Measure(*mFont, "Best score", 30.0f);
    const engine::TextExtent two = mLayout.Measure(*mFont, "Best\nscore", 30.0f);
    EXPECT_EQ(two.lineCount, 2);
    // A second line adds exactly one line height, whatever the first line measures.
    EXPECT_NEAR(two.height - one.height, mFont->Metrics(30.0f).lineHeight, 0.01f);
    EXPECT_LT(two.width, one.width);
    // A trailing line feed opens an empty second line, while an empty text has no line at all.
    EXPECT_EQ(mLayout.Measure(*mFont, "A\n", 30.0f).lineCount, 2);
    EXPECT_EQ(mLayout.Measure(*mFont, "A\r\nB", 30.0f).width, mLayout.Measure(*mFont, "A\nB", 30.0f).width);
    EXPECT_EQ(mLayout.Measure(*mFont, "", 30.0f).lineCount, 0);
    EXPECT_EQ(mLayout.Measure(*mFont, "", 30.0f).height, 0.0f);

    const float wordWidth = mLayout.Measure(*mFont, "Continue", 30.0f).width;
    // A box of 1.5 words holds one word but not two, so three words need three lines. The width
    // equals a bare word, so the space at the break is not counted.
    const engine::TextExtent wrapped = mLayout.Measure(*mFont, "Continue Continue Continue", 30.0f, wordWidth * 1.5f);
    EXPECT_EQ(wrapped.lineCount, 3);
    EXPECT_NEAR(wrapped.width, wordWidth, 0.01f);
    // Lines belongs to the latest Measure call, so it is read before the next one.
    for (const engine::TextLine& line : mLayout.Lines()) EXPECT_LE(line.width, wordWidth * 1.5f);

    // A word wider than the box stays whole and overflows.
    const engine::TextExtent overflow = mLayout.Measure(*mFont, "Continue", 30.0f, wordWidth / 2.0f);
    EXPECT_EQ(overflow.lineCount, 1);
    EXPECT_NEAR(overflow.width, wordWidth, 0.01f);

    // Chinese has no spaces: it wraps between characters.
    const char* chinese = "\xE7\x82\xB9\xE5\x87\xBB\xE5\xBC\x80\xE5\xA7\x8B";  // 点击开始
    const float cjkWidth = mLayout.Measure(*mCjk, chinese, 30.0f).width;
    // 0.6 of four equally wide characters is room for 2.4, so two fit on each line.
    const engine::TextExtent cjk = mLayout.Measure(*mCjk, chinese, 30.0f, cjkWidth * 0.6f);
    EXPECT_EQ(cjk.lineCount, 2);
}

TEST_F(TextLayoutTests, AutoSizeFindsTheLargestSizeThatFits) {
    struct FitCase {
        const char* text;
        float boxWidth;
        float boxHeight;
        bool wrap;
    };
    // A box height of 0 leaves the height unlimited; only the width then decides.
    const FitCase cases[] = {
        {"Tap to play", 200.0f, 60.0f, false},
        {"Tap to play", 200.0f, 0.0f, false},
        {"Watch a video to continue your run", 300.0f, 120.0f, true},
        {"Not enough tickets", 150.0f, 200.0f, true},
        {"1\n2\n3", 500.0f, 90.0f, false},
    };
    constexpr float kMin = 10.0f;
    constexpr float kMax = 80.0f;
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.text);
        const float size = mLayout.FitSize(*mFont, c.text, c.boxWidth, c.boxHeight, kMin, kMax, c.wrap);
        ASSERT_GE(size, kMin);
        // The size must stay below the maximum, since at the maximum a slightly larger size could
        // still fit and the check further down would fail.
        ASSERT_LT(size, kMax);
        const engine::TextExtent fit = mLayout.Measure(*mFont, c.text, size, c.wrap ? c.boxWidth : 0.0f);
        EXPECT_LE(fit.width, c.boxWidth + 0.02f);
        if (c.boxHeight > 0.0f) {
            EXPECT_LE(fit.height, c.boxHeight + 0.02f);
        }
        // A tenth more must overflow in width or height, which limits how far below the true
        // optimum the search may stop.
        const engine::TextExtent above = mLayout.Measure(*mFont, c.text, size + 0.1f, c.wrap ? c.boxWidth : 0.0f);
        EXPECT_TRUE(above.width > c.boxWidth || (c.boxHeight > 0.0f && above.height > c.boxHeight));
    }
    // Text that fits at every size gets the maximum, and text that fits at none gets the minimum
    // although it overflows. With the limits reversed, 30 and 20, the minimum wins.
    EXPECT_EQ(mLayout.FitSize(*mFont, "Go", 1000.0f, 1000.0f, kMin, kMax, true), kMax);
    EXPECT_EQ(mLayout.FitSize(*mFont, "Far too long for this box", 5.0f, 5.0f, kMin, kMax, true), kMin);
    EXPECT_EQ(mLayout.FitSize(*mFont, "Go", 1000.0f, 1000.0f, 30.0f, 20.0f, true), 30.0f);
}

TEST(TextLayoutTagTests, StripsRichTextTagsOnly) {
    struct TagCase {
        const char* in;
        const char* out;
    };
    const TagCase cases[] = {
        {"<color=#FFD700>+50</color> coins", "+50 coins"},
        {"<b>Bold</b> <size=50%>small</size>", "Bold small"},
        {"<sprite=3> x2", " x2"},
        {"<sprite name=\"coin\">10", "10"},
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
        {"<3 paint", "<3 paint"},
        {"unclosed <b", "unclosed <b"},
        {"<>", "<>"},
    };
    // Reused across cases, so StripTags has to replace the old content and not append to it.
    std::string out;
    for (const TagCase& c : cases) {
        engine::TextLayout::StripTags(c.in, out);
        EXPECT_EQ(out, c.out) << c.in;
    }
}

} // namespace

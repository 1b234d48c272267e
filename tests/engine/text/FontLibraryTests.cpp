/*
 * Checks font lookup by family and style against the fonts installed on the machine, so it needs
 * DejaVu Sans and the Noto families named below. FontResolver turns names into a font file, or
 * into nothing for an unknown family; FontLibrary returns a loaded font and falls back to DejaVu
 * Sans with a logged message. Because a fallback also yields a usable font, tests read the
 * captured log to tell it from a real match.
 */
#include "engine/text/FontLibrary.h"

#include "engine/assets/Resources.h"
#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FamilyCase {
    const char* family;
    // Only a part of the file name is matched; the hyphen in "NotoSans-" keeps it from accepting a
    // NotoSansCJK file.
    const char* fileFragment;
    // A character the face must cover: each language's font is chosen for its script.
    char32_t sample;
};

TEST(FontLibraryTests, ResolvesInstalledFamiliesThroughFontconfigIncludingCjk) {
    const FamilyCase cases[] = {
        {"DejaVu Sans", "DejaVuSans", U'A'},
        {"Noto Sans", "NotoSans-", U'\u0416'},          // Cyrillic Zhe
        {"Noto Sans CJK SC", "NotoSansCJK", U'\u4E2D'},  // 中
        {"Noto Sans CJK TC", "NotoSansCJK", U'\u9AD4'},  // 體
        {"Noto Sans CJK JP", "NotoSansCJK", U'\u3042'},  // あ
        {"Noto Sans CJK KR", "NotoSansCJK", U'\uD55C'},  // 한
        {"noto sans cjk sc", "NotoSansCJK", U'\u4E2D'},  // family names ignore case
    };
    engine::FontLibrary library;
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.family);
        engine::LogCapture log;
        engine::Font* font = library.Get({c.family, ""});
        ASSERT_NE(font, nullptr);
        EXPECT_NE(font->File().path.filename().string().find(c.fileFragment), std::string::npos)
            << font->File().path;
        EXPECT_TRUE(font->HasGlyph(c.sample));
        // For DejaVu Sans the file and glyph checks would pass after a fallback too; the log alone
        // tells the two apart.
        EXPECT_FALSE(log.ContainsPart("is not installed"));
    }
}

TEST(FontLibraryTests, FacesOfOneCollectionFileAreToldApartByIndex) {
    engine::FontLibrary library;
    engine::Font* simplified = library.Get({"Noto Sans CJK SC", "Regular"});
    engine::Font* traditional = library.Get({"Noto Sans CJK TC", "Regular"});
    ASSERT_NE(simplified, nullptr);
    ASSERT_NE(traditional, nullptr);
    EXPECT_EQ(simplified->File().path, traditional->File().path);
    // A collection file holds several faces, so the path alone cannot identify a font: a cache
    // keyed by it would return the simplified face for both.
    EXPECT_NE(simplified->File().faceIndex, traditional->File().faceIndex);
    EXPECT_NE(simplified, traditional);
}

TEST(FontLibraryTests, MissingFamilyFallsBackToDejaVuSansAndLogsOnce) {
    engine::FontLibrary library;
    engine::LogCapture log;
    engine::Font* font = library.Get({"Comic Splotch Pro", "Bold"});
    engine::Font* again = library.Get({"Comic Splotch Pro", "Bold"});
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font, again);
    EXPECT_EQ(font->File().family, "DejaVu Sans");
    EXPECT_NE(font->File().style.find("Bold"), std::string::npos);
    // One message covers both calls: the second returns the same font without reporting again.
    EXPECT_EQ(log.Count("Font: family 'Comic Splotch Pro' is not installed; using DejaVu Sans"), 1);
    EXPECT_EQ(library.Get({"", ""}), library.Default());
}

TEST(FontLibraryTests, ResolverRefusesSubstitutesForUnknownFamilies) {
    engine::FontResolver resolver;
    // Fontconfig by itself answers with its closest match for an unknown family, so the resolver
    // has to reject an answer from another family.
    EXPECT_FALSE(resolver.Find("Comic Splotch Pro").has_value());
    EXPECT_FALSE(resolver.Find("").has_value());
    const auto bold = resolver.Find("DejaVu Sans", "Bold");
    ASSERT_TRUE(bold.has_value());
    EXPECT_EQ(bold->path.filename(), "DejaVuSans-Bold.ttf");
}

TEST(FontLibraryTests, EveryLanguageFontRecordLoadsAndResolvesWithoutFallback) {
    engine::Resources resources(SPLOTCHLY_SOURCE_DIR "/assets");
    engine::FontLibrary library;
    const char* codes[] = {"en", "zh-CN", "zh-TW", "pt", "es", "ru", "ja", "de", "fr", "ko", "it"};
    for (const char* code : codes) {
        const std::string path = std::string("Fonts/Gamefont ") + code;
        SCOPED_TRACE(path);
        // Created before the load so that asset errors are caught as well as font fallbacks.
        engine::LogCapture log;
        const engine::FontAsset* asset = resources.Load<engine::FontAsset>(path);
        ASSERT_NE(asset, nullptr);
        EXPECT_FALSE(asset->family.empty());
        ASSERT_NE(library.Get(*asset), nullptr);
        EXPECT_FALSE(log.ContainsPart("is not installed"));
        EXPECT_FALSE(log.ContainsPart("Asset error"));
    }
}

} // namespace

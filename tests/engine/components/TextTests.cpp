/*
 * Checks how a text component loads its fields, picks a font and measures itself, without drawing
 * anything. The fixture writes font records to a temporary folder and gives the world two
 * services: resources, which turn a record's path into a font asset, and the font library, which
 * turns that asset into an installed family to measure with. Tests create a component from a
 * template or directly, change its settings and read the measurements straight away, with no frame
 * run. Several of them expect the Noto Sans CJK and DejaVu Sans fonts to be installed.
 */
#include "engine/components/Text.h"

#include "engine/assets/Resources.h"
#include "engine/components/TextComponents.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/text/FontLibrary.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// A bare world with the text components, a font library and resources over a temporary folder.
class TextTests : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id together give each test its own folder, so tests can run side
        // by side.
        mRoot = std::filesystem::temp_directory_path() /
                ("splotchly-text-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        // Clears what a run that ended early may have left under the same name.
        std::filesystem::remove_all(mRoot);
        Write("Fonts/Gamefont ja.json", R"({"$type": "FontAsset", "family": "Noto Sans CJK JP", "style": "Bold"})");
        // A family that is not expected on the machine, used to bring about the fallback.
        Write("Fonts/Gamefont xx.json", R"({"$type": "FontAsset", "family": "Comic Splotch Pro"})");
        mResources = std::make_unique<engine::Resources>(mRoot);
        engine::RegisterTextComponents(mTypes);
        mWorld = std::make_unique<engine::World>(mTypes, mTime);
        // Both services are plain pointers to objects the fixture owns. They are set before any
        // text is created, so fonts can be looked up from the start.
        mWorld->SetService<engine::Resources>(mResources.get());
        mWorld->SetService<engine::FontLibrary>(&mFonts);
        mTemplates = std::make_unique<engine::TemplateLoader>(*mWorld, *mResources);
    }

    void TearDown() override {
        // Loader first, then the world it works on. The fonts and resources go later with the
        // fixture's members.
        mTemplates.reset();
        mWorld.reset();
        std::filesystem::remove_all(mRoot);
    }

    // Creates the folders on the way, since opening an output file does not. The temporary stream
    // closes at the end of the statement, so the record can be loaded directly afterwards.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((mRoot / path).parent_path());
        std::ofstream(mRoot / path) << text;
    }

    // The world owns the component, so the reference is good only as long as its Label object
    // exists. Each call makes a new object.
    engine::Text& NewText(const std::string& text) {
        engine::Text* component = mWorld->CreateObject("Label").AddComponent<engine::Text>();
        component->SetText(text);
        return *component;
    }

    std::filesystem::path mRoot;
    engine::FontLibrary mFonts;
    std::unique_ptr<engine::Resources> mResources;
    engine::TypeRegistry mTypes;
    engine::Time mTime;
    std::unique_ptr<engine::World> mWorld;
    std::unique_ptr<engine::TemplateLoader> mTemplates;
};

TEST_F(TextTests, LoadsItsFieldsFromATemplateAndMeasuresWithItsFontRecord) {
    Write("Objects/Title.json", R"({"name": "Title", "components": [{"type": "Text", "fields": {
        "text": "<color=#ffcc00>Play</color>", "color": "#ff0000ff", "fontSize": 48, "alignment": "TopRight",
        "font": "Fonts/Gamefont ja", "autoSize": true, "fontSizeMin": 12, "fontSizeMax": 60,
        "wordWrap": false, "boxSize": [400, 100], "richText": true}}]})");
    engine::GameObject* object = mTemplates->Instantiate("Objects/Title");
    ASSERT_NE(object, nullptr);
    const engine::Text* text = object->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "<color=#ffcc00>Play</color>");
    EXPECT_EQ(text->GetColor().ToHex(), "#ff0000ff");
    EXPECT_EQ(text->GetAlignment(), engine::TextAlignment::TopRight);
    EXPECT_TRUE(text->IsAutoSize());
    EXPECT_FLOAT_EQ(text->GetFontSizeMin(), 12.0f);
    EXPECT_FLOAT_EQ(text->GetFontSizeMax(), 60.0f);
    EXPECT_FALSE(text->IsWordWrap());
    EXPECT_TRUE(text->IsRichText());
    EXPECT_EQ(text->GetFont(), (engine::FontAsset{"Noto Sans CJK JP", "Bold"}));
    EXPECT_EQ(text->ResolvedFamily(), "Noto Sans CJK JP");
    // "Play" fits 400 x 100 at the largest size; the tags take no room.
    EXPECT_FLOAT_EQ(text->FontSizeUsed(), 60.0f);
    engine::Text& plain = NewText("Play");
    plain.SetFontRef(engine::AssetRef<engine::FontAsset>("Fonts/Gamefont ja"));
    plain.SetFontSize(60.0f);
    // The untagged text uses the same font at the same size, so equal measurements show that the
    // colour tags add neither width nor height.
    EXPECT_FLOAT_EQ(text->MeasuredSize().x, plain.MeasuredSize().x);
    EXPECT_FLOAT_EQ(text->MeasuredSize().y, plain.MeasuredSize().y);
}

TEST_F(TextTests, MeasuredSizeFollowsTextSizeAndAutoSize) {
    engine::Text& text = NewText("Tap to play");
    text.SetFontSize(20.0f);
    const glm::vec2 small = text.MeasuredSize();
    EXPECT_GT(small.x, 0.0f);
    EXPECT_EQ(text.LineCount(), 1);
    text.SetFontSize(40.0f);
    // Width grows in step with font size: from 20 to 40 it doubles, within rounding.
    EXPECT_NEAR(text.MeasuredSize().x, 2.0f * small.x, 0.01f);
    text.SetText("Tap to play again");
    EXPECT_GT(text.MeasuredSize().x, 2.0f * small.x);

    // Half as wide again as the first line needs at size 20, so wrapping adds no lines and the
    // count of two comes from the line break alone.
    text.SetBoxSize({small.x * 1.5f, 0.0f});
    text.SetFontSize(20.0f);
    text.SetText("Tap to play\nor not");
    EXPECT_EQ(text.LineCount(), 2);

    text.SetText("Watch a video to continue your run");
    text.SetBoxSize({200.0f, 80.0f});
    text.SetAutoSize(true);
    text.SetFontSizeRange(8.0f, 64.0f);
    // The sentence is too long for the box at 64 but fits above 8, so the search must settle
    // strictly between the limits.
    const float fitted = text.FontSizeUsed();
    EXPECT_GT(fitted, 8.0f);
    EXPECT_LT(fitted, 64.0f);
    // The small allowance covers rounding in the fitted size.
    EXPECT_LE(text.MeasuredSize().x, 200.0f + 0.02f);
    EXPECT_LE(text.MeasuredSize().y, 80.0f + 0.02f);
    text.SetText("Go");
    // A short text would have room at the limit, so the size stops at 64 and does not keep growing
    // to fill the box.
    EXPECT_FLOAT_EQ(text.FontSizeUsed(), 64.0f);
}

TEST_F(TextTests, FontChoiceFallsBackWithoutCrashing) {
    // In place before the font is set, so that it catches the message logged when the family is
    // looked up.
    engine::LogCapture log;
    engine::Text& missingFamily = NewText("Coins");
    missingFamily.SetFontRef(engine::AssetRef<engine::FontAsset>("Fonts/Gamefont xx"));
    EXPECT_EQ(missingFamily.ResolvedFamily(), "DejaVu Sans");
    EXPECT_GT(missingFamily.MeasuredSize().x, 0.0f);
    EXPECT_TRUE(log.ContainsPart("'Comic Splotch Pro' is not installed"));

    engine::Text& missingRecord = NewText("Coins");
    missingRecord.SetFontRef(engine::AssetRef<engine::FontAsset>("Fonts/Gamefont none"));
    // Here the record itself cannot be loaded, so the asset already names the default family. In
    // the case above the record loads and the fallback comes when its family is resolved.
    EXPECT_EQ(missingRecord.GetFont().family, "DejaVu Sans");
    EXPECT_GT(missingRecord.MeasuredSize().x, 0.0f);

    // A font by value wins over the record, until a record is set again.
    missingRecord.SetFont({"Noto Sans CJK KR", ""});
    EXPECT_EQ(missingRecord.ResolvedFamily(), "Noto Sans CJK KR");
    // Setting a record discards the font given by value, so the last call decides.
    missingRecord.SetFontRef(engine::AssetRef<engine::FontAsset>("Fonts/Gamefont ja"));
    EXPECT_EQ(missingRecord.ResolvedFamily(), "Noto Sans CJK JP");
}

TEST_F(TextTests, KeepsSettingsWithoutAFontLibrary) {
    // Takes the library away before the text is created.
    mWorld->SetService<engine::FontLibrary>(nullptr);
    engine::Text& text = NewText("Coins");
    text.SetFontRef(engine::AssetRef<engine::FontAsset>("Fonts/Gamefont ja"));
    // The record is read through resources, which are still there, so the chosen font is known.
    // Only resolving and measuring need the library, and they give empty results instead of
    // failing.
    EXPECT_EQ(text.GetFont().family, "Noto Sans CJK JP");
    EXPECT_EQ(text.ResolvedFamily(), "");
    EXPECT_EQ(text.MeasuredSize(), glm::vec2(0.0f));
}

} // namespace

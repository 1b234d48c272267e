/*
 * Checks how a LocalizedText component turns English source text into what the Text component
 * beside it shows. SetUp gives each test a fresh world and parses a small French table into the
 * shared MyLocalization::instance, where the component finds its translations and font. The first
 * frame translates the authored text by itself; the other paths are direct calls on the label.
 */
#include "core/LocalizedText.h"

#include "core/MyLocalization.h"
#include "engine/components/Text.h"
#include "engine/components/TextComponents.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A bare world with a label (Text + LocalizedText) and a French table with a font.
class LocalizedTextTests : public ::testing::Test {
protected:
    void SetUp() override {
        MyLocalization::instance.Reset();
        MyLocalization::instance.Parse(
            "context,en,fr\n"
            "menu,Tap to play,Touchez pour jouer\n"
            "menu,Untranslated,\n"
            "map,Collect {0} objects,Collectez {0} objets\n",
            "fr");
        engine::RegisterTextComponents(mTypes);
        mTypes.Register<LocalizedText>(LocalizedText::kTypeName);
        mWorld = std::make_unique<engine::World>(mTypes, mTime);
    }
    void TearDown() override {
        // The world goes first, so its labels are destroyed while the table is still as the test
        // left it.
        mWorld.reset();
        MyLocalization::instance.Reset();
    }

    // The label as authored: its display already holds the English text.
    LocalizedText& NewLabel(const std::string& authored) {
        engine::GameObject& object = mWorld->CreateObject("Label");
        engine::Text* display = object.AddComponent<engine::Text>();
        display->SetText(authored);
        display->SetFont({"DejaVu Sans", ""});
        return *object.AddComponent<LocalizedText>();
    }

    engine::TypeRegistry mTypes;
    engine::Time mTime;
    std::unique_ptr<engine::World> mWorld;
};

TEST_F(LocalizedTextTests, TranslatesTheAuthoredTextWhenFirstStarted) {
    LocalizedText& label = NewLabel("Tap to play");
    EXPECT_EQ(label.localizedText(), "Tap to play");
    // Adding the component translates nothing yet; the label reads back the authored English until
    // this first frame has run.
    mWorld->Frame(1.0 / 60.0);
    EXPECT_EQ(label.localizedText(), "Touchez pour jouer");
    EXPECT_EQ(label.textObject()->GetText(), "Touchez pour jouer");
}

TEST_F(LocalizedTextTests, ShowsEnglishForMissingAndEmptyTranslationsWarningOnlyForEmpty) {
    LocalizedText& label = NewLabel("");
    engine::LogCapture log;
    label.SetLocalizedText("Not in the table");
    EXPECT_EQ(label.text(), "Not in the table");
    // This check has to stand before the next lookup, because that one logs the same message into
    // the same capture.
    EXPECT_FALSE(log.ContainsPart("Not localization found"));

    // This key has a row, but its French cell is empty, so the English is shown and a warning is
    // logged.
    label.SetLocalizedText("Untranslated");
    EXPECT_EQ(label.text(), "Untranslated");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Not localization found for string Untranslated"));

    label.SetText("Tap to play");  // shown as given, no lookup
    EXPECT_EQ(label.text(), "Tap to play");

    label.FormatLocalizedText("Collect {0} objects", {"7"});
    EXPECT_EQ(label.text(), "Collectez 7 objets");
}

TEST_F(LocalizedTextTests, AppliesTheLanguageFontOnlyWhenOneIsLoaded) {
    LocalizedText& label = NewLabel("Tap to play");
    // SetUp only parses a table and loads no font, so the display keeps the font it was authored
    // with.
    label.SetLocalizedText("Tap to play");
    EXPECT_EQ(label.textObject()->GetFont().family, "DejaVu Sans");

    MyLocalization::instance.fontAsset = engine::FontAsset{"Noto Sans", "Bold"};
    // Even text shown without a lookup takes on the language font.
    label.SetText("Score");
    EXPECT_EQ(label.textObject()->GetFont(), (engine::FontAsset{"Noto Sans", "Bold"}));
}

TEST_F(LocalizedTextTests, DoesNothingWithoutADisplay) {
    LocalizedText& orphan = *mWorld->CreateObject("Orphan").AddComponent<LocalizedText>();
    mWorld->Frame(1.0 / 60.0);
    // With no Text on the object there is no display to write to, and the label's own text stays
    // empty too.
    orphan.SetLocalizedText("Tap to play");
    orphan.FormatLocalizedText("Collect {0} objects", {"1"});
    EXPECT_EQ(orphan.textObject(), nullptr);
    EXPECT_EQ(orphan.localizedText(), "");
}

} // namespace

/*
 * Checks the path from the system language to a translated text: a language code is chosen, the
 * matching column of the CSV table is read into MyLocalization::instance, the language font is
 * loaded, and lookups fall back to the English key. CsvParser is tested on its own as well, line
 * by line, and the shipped table is checked for completeness. The localization instance is shared
 * by the whole process, so tests that change it reset it first.
 */
#include "core/MyLocalization.h"

#include "HeadlessGame.h"
#include "core/CsvParser.h"
#include "core/ILocalization.h"
#include "core/MySceneManager.h"
#include "engine/assets/Resources.h"
#include "engine/log/LogCapture.h"
#include "engine/platform/SystemLanguage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The returned function owns the map, so it stays valid after this call. A name not in the map
// counts as unset, which keeps the variables of the real process out of the test.
engine::Environment EnvironmentWith(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
        const auto it = variables.find(std::string(name));
        if (it == variables.end()) return std::nullopt;
        return it->second;
    };
}

// The class-wide table is reset around every test; tests that need files get a temporary assets
// folder of their own.
class MyLocalizationTests : public ::testing::Test {
protected:
    void SetUp() override {
        MyLocalization::instance.Reset();
        mRoot = coretest::MakeTempDir("localization");
    }
    void TearDown() override {
        MyLocalization::instance.Reset();
        fs::remove_all(mRoot);
    }

    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((mRoot / path).parent_path());
        // Binary mode writes the line endings exactly as given, which the carriage return cases
        // depend on.
        std::ofstream(mRoot / path, std::ios::binary) << text;
    }
    // Created on first use and then kept, so a test that writes files after loading must call
    // ClearCache to have them read.
    engine::Resources& TempResources() {
        if (!mResources) mResources = std::make_unique<engine::Resources>(mRoot);
        return *mResources;
    }

    fs::path mRoot;
    std::unique_ptr<engine::Resources> mResources;
};

TEST_F(MyLocalizationTests, ChoosesTheLanguageAndItsFontFromTheSystemLanguage) {
    // One value of LANG with the language code and font family it should lead to.
    struct LanguageCase {
        const char* lang;
        const char* code;
        const char* fontFamily;
    };
    const LanguageCase cases[] = {
        {"en_US.UTF-8", "en", "Noto Sans"},
        {"en_GB", "en", "Noto Sans"},
        {"zh_CN.UTF-8", "zh-CN", "Noto Sans CJK SC"},
        {"zh_SG", "zh-CN", "Noto Sans CJK SC"},
        {"zh_TW.UTF-8", "zh-TW", "Noto Sans CJK TC"},
        {"zh_HK", "zh-TW", "Noto Sans CJK TC"},
        {"zh", "en", "Noto Sans"}, // Chinese without a script or region
        {"pt_BR.UTF-8", "pt", "Noto Sans"},
        {"pt_PT", "pt", "Noto Sans"},
        {"es_MX", "es", "Noto Sans"},
        {"ru_RU.UTF-8", "ru", "Noto Sans"},
        {"ja_JP.UTF-8", "ja", "Noto Sans CJK JP"},
        {"de_AT", "de", "Noto Sans"},
        {"fr_CA", "fr", "Noto Sans"},
        {"ko_KR.UTF-8", "ko", "Noto Sans CJK KR"},
        {"it_IT", "it", "Noto Sans"},
        // Languages the game is not translated into, and no language at all, show English.
        {"nl_NL.UTF-8", "en", "Noto Sans"},
        {"tr_TR", "en", "Noto Sans"},
        {"C", "en", "Noto Sans"},
        {"", "en", "Noto Sans"},
    };
    // Reads the real assets, so this also proves that each expected language has its font and its
    // table column.
    engine::Resources resources(fs::path(SPLOTCHLY_SOURCE_DIR) / "assets");
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.lang);
        // A new capture for each case ties a logged error to the language that caused it.
        engine::LogCapture log;
        MyLocalization::instance.Reset();
        // LANG is the only variable set, so the result cannot depend on the machine running the
        // test.
        MyLocalization::instance.Init(resources, EnvironmentWith({{"LANG", c.lang}}));
        EXPECT_EQ(MyLocalization::instance.currentLang, c.code);
        ASSERT_TRUE(MyLocalization::instance.fontAsset.has_value());
        EXPECT_EQ(MyLocalization::instance.fontAsset->family, c.fontFamily);
        // English is the source: its table stays empty; every other language reads its column.
        EXPECT_EQ(MyLocalization::instance.strings.empty(), std::string(c.code) == "en");
        EXPECT_FALSE(log.ContainsPart("not localized"));
        EXPECT_FALSE(log.ContainsPart("Error parsing line"));
    }
}

// Guards the table that ships with the game. A new language needs its column in each row, a new
// header here and a new field count.
TEST(MyLocalizationContent, TheShippedTableHasAColumnPerLanguageAndNoEmptyCell) {
    engine::Resources resources(fs::path(SPLOTCHLY_SOURCE_DIR) / "assets");
    const std::optional<std::string> table = resources.LoadText(MyLocalization::kTablePath);
    ASSERT_TRUE(table.has_value());
    std::vector<std::string> fields;
    std::vector<std::string> keys;
    std::size_t start = 0;
    for (int row = 0; start < table->size(); ++row) {
        std::size_t end = table->find('\n', start);
        // The last line may lack a newline; start then ends up past the end of the table and the
        // loop stops.
        if (end == std::string::npos) end = table->size();
        const std::string line = table->substr(start, end - start);
        start = end + 1;
        SCOPED_TRACE(line);
        ASSERT_TRUE(CsvParser::SplitLine(line, fields));
        // The context, the English text and ten translations make 12 fields. A blank line fails
        // here too.
        ASSERT_EQ(fields.size(), 12u);
        if (row == 0) {
            EXPECT_EQ(fields, (std::vector<std::string>{"context", "en", "zh-CN", "zh-TW", "pt", "es", "ru", "ja", "de",
                                                        "fr", "ko", "it"}));
            continue;
        }
        // An empty cell would show a blank label: untranslated texts repeat the English.
        for (const std::string& field : fields) EXPECT_FALSE(field.empty());
        // The English text is the lookup key, and the reader rejects a second row with the same
        // key as a line error, so each may occur only once.
        EXPECT_EQ(std::count(keys.begin(), keys.end(), fields[1]), 0);
        keys.push_back(fields[1]);
    }
    // Keeps the test from passing on a table that is almost empty.
    EXPECT_GT(keys.size(), 30u);
}

// Ties the list of supported languages to the 11 language columns of the shipped table. Codes must
// match whole: "zh" and "pt-BR" are refused although "zh-CN" and "pt" are supported. Languages
// without a translation map to "en".
TEST(MyLocalizationCodes, MapsEverySupportedSystemLanguageAndNothingElse) {
    EXPECT_EQ(MyLocalization::supportedLanguages.size(), 11u);
    EXPECT_EQ(MyLocalization::GetLanguageCode(engine::SystemLanguage::ChineseTraditional), "zh-TW");
    EXPECT_EQ(MyLocalization::GetLanguageCode(engine::SystemLanguage::Unknown), "en");
    EXPECT_EQ(MyLocalization::GetLanguageCode(engine::SystemLanguage::Ukrainian), "en");
    EXPECT_TRUE(MyLocalization::IsSupportedCode("zh-CN"));
    EXPECT_FALSE(MyLocalization::IsSupportedCode("zh"));
    EXPECT_FALSE(MyLocalization::IsSupportedCode("pt-BR"));
}

TEST(CsvParserTests, SplitsQuotedFieldsDoubledQuotesCommasAndEmptyCells) {
    struct SplitCase {
        const char* line;
        std::vector<std::string> fields;
    };
    // Quotes group only when they open a field, and a doubled quote inside such a field gives one
    // quote. The last case shows that UTF-8 bytes pass through unchanged and that curly quotes are
    // plain text.
    const SplitCase cases[] = {
        {"menu,Play,Jouer", {"menu", "Play", "Jouer"}},
        {R"(x,"Hello, world","Bonjour, monde")", {"x", "Hello, world", "Bonjour, monde"}},
        {R"(x,"Tap ""Play"" to start",y)", {"x", "Tap \"Play\" to start", "y"}},
        {R"(x,"""Quoted""","a "" b")", {"x", "\"Quoted\"", "a \" b"}},
        {R"(x,"",y)", {"x", "", "y"}},
        {",,", {"", "", ""}},
        {"x,Play,", {"x", "Play", ""}},
        {"only", {"only"}},
        {R"(x,5" screen,y)", {"x", "5\" screen", "y"}},          // a quote inside a field is text
        {R"(x,"quoted"tail,y)", {"x", "quotedtail", "y"}},      // text after the closing quote is kept
        {R"(x,"a,b,c")", {"x", "a,b,c"}},
        {"\xE5\xBC\x80\xE5\xA7\x8B,\"\xE2\x80\x9C,\xE2\x80\x9D\"", {"\xE5\xBC\x80\xE5\xA7\x8B", "\xE2\x80\x9C,\xE2\x80\x9D"}},
    };
    // Shared by all cases on purpose: SplitLine has to replace the fields of the previous line,
    // not add to them.
    std::vector<std::string> fields;
    for (const SplitCase& c : cases) {
        EXPECT_TRUE(CsvParser::SplitLine(c.line, fields)) << c.line;
        EXPECT_EQ(fields, c.fields) << c.line;
    }
}

TEST(CsvParserTests, RefusesUnclosedQuotesAndOverlongLinesWithItsLog) {
    std::string fifty(50, ',');   // 51 fields: the most a line may have
    std::string fiftyOne(51, ',');
    const struct {
        std::string line;
        bool ok;
    } cases[] = {
        {fifty, true},
        {fiftyOne, false},
        {R"(x,"never closed)", false},
        {R"(x,"doubled at the end"")", false},
        {"\"", false},
    };
    std::vector<std::string> fields;
    for (const auto& c : cases) {
        engine::LogCapture log;
        EXPECT_EQ(CsvParser::SplitLine(c.line, fields), c.ok) << c.line;
        if (c.ok) {
            // The one accepted case has 51 fields; another accepted line would need its own count.
            EXPECT_EQ(fields.size(), 51u);
        } else {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CSV PARSER FAIL " + c.line)) << c.line;
        }
    }
}

TEST_F(MyLocalizationTests, ReadsTheLanguageColumnSkippingBadLinesOneByOne) {
    std::string tooWide = "ctx,Too wide,x,y";
    // Four fields to begin with plus 48 more is one above the limit of 51.
    for (int i = 0; i < 48; ++i) tooWide += ",z";  // 52 fields
    Write("Localization/strings.csv",
          "context,en,de,pt-BR,pt\r\n"
          "menu,Play,Spielen,Jogar,Jogar PT\r\n"
          "menu,\"Hello, \"\"friend\"\"\",\"Hallo, \"\"Freund\"\"\",Oi,Ola\r\n"
          "\r\n"
          "\n" +
          tooWide + "\n"
          "menu,After the bad line,Nach der schlechten Zeile,Depois,Depois\n"
          "menu,\"Unclosed,x,y,z\n"
          "menu,Play,Nochmal,x,y\n"
          "menu,Short row\n"
          "menu,Blank,,x,y\n"
          "menu,Coins,M\xC3\xBCnzen,Moedas,Moedas\n");
    Write("Fonts/Gamefont de.json", R"({"$type": "FontAsset", "family": "DejaVu Sans"})");
    engine::LogCapture log;
    // One call reads both files: the table and the font named after the language code.
    MyLocalization::instance.SetLanguage("de", TempResources());

    // An empty German cell is stored as an empty text and not dropped; the fallback to English is
    // left to whoever looks it up.
    const std::map<std::string, std::string, std::less<>> expected = {
        {"Play", "Spielen"},
        {"Hello, \"friend\"", "Hallo, \"Freund\""},
        {"After the bad line", "Nach der schlechten Zeile"},
        {"Blank", ""},
        {"Coins", "M\xC3\xBCnzen"},
    };
    EXPECT_EQ(MyLocalization::instance.strings, expected);
    EXPECT_EQ(MyLocalization::instance.currentLang, "de");
    ASSERT_TRUE(MyLocalization::instance.fontAsset.has_value());
    EXPECT_EQ(MyLocalization::instance.fontAsset->family, "DejaVu Sans");

    // The file has 12 lines, and the empty piece after the final newline is counted as the 13th.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "MyLocalication - use csv - lines found 13"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Play=>Spielen"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CSV PARSER FAIL " + tooWide));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MyLocalication - Error parsing line 6 - " + tooWide));
    // The open quote ends with its line and does not swallow the next one, which gets its own
    // error below.
    EXPECT_TRUE(log.Contains("CSV PARSER FAIL menu,\"Unclosed,x,y,z"));
    EXPECT_TRUE(log.Contains("MyLocalication - Error parsing line 8 - menu,\"Unclosed,x,y,z"));
    // The second "Play" row and the row without a German cell are line errors; the first stays.
    EXPECT_TRUE(log.Contains("MyLocalication - Error parsing line 9 - menu,Play,Nochmal,x,y"));
    EXPECT_TRUE(log.Contains("MyLocalication - Error parsing line 10 - menu,Short row"));
    EXPECT_FALSE(log.ContainsPart("Nochmal=>"));
    // The empty line and the lone carriage return are not errors.
    EXPECT_FALSE(log.ContainsPart("Error parsing line 4 "));
    EXPECT_FALSE(log.ContainsPart("Error parsing line 5 "));
}

TEST_F(MyLocalizationTests, HeaderDecidesTheColumn) {
    const std::string table =
        "context,en,pt-BR,pt,zh-TW\n"
        "menu,Play,Jogar BR,Jogar PT,\xE9\x96\x8B\xE5\xA7\x8B\n";
    struct HeaderCase {
        const char* code;
        std::optional<std::string> play;  // nothing: the table stays empty
        bool notLocalizedError;
    };
    // For "pt" the header is searched from the left and "pt-BR" already contains the code, so
    // index 2 is read and "Play" becomes "Jogar BR". The order of the columns therefore matters
    // when one code is part of another.
    const HeaderCase cases[] = {
        {"pt", "Jogar BR", false},  // a header containing the code matches; the first one wins
        {"zh-TW", "\xE9\x96\x8B\xE5\xA7\x8B", false},
        {"en", std::nullopt, false},  // the source column itself: nothing to translate
        {"ko", std::nullopt, true},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.code);
        engine::LogCapture log;
        MyLocalization::instance.Reset();
        MyLocalization::instance.Parse(table, c.code);
        if (c.play) {
            EXPECT_EQ(MyLocalization::instance.strings.size(), 1u);
            EXPECT_EQ(MyLocalization::instance.GetString("Play"), *c.play);
        } else {
            EXPECT_TRUE(MyLocalization::instance.strings.empty());
            EXPECT_EQ(MyLocalization::instance.GetString("Play"), "Play");
        }
        // Comparing with the flag checks both that the error appears for "ko" and that it stays
        // away for the others.
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, std::string("MyLocalization - language not localized ") + c.code),
                  c.notLocalizedError);
    }
}

TEST_F(MyLocalizationTests, LooksTextsUpFormatsThemAndReturnsUnknownTextsUnchanged) {
    // The last two keys differ only in case. They are separate entries for the exact lookup but
    // rivals for the one that ignores case.
    MyLocalization::instance.Parse(
        "context,en,fr\n"
        "map,\"{0}. {1}\",\"{0}. {1}\"\n"
        "album,[{0}/{1}],[{0} sur {1}]\n"
        "unlock,Collect {0} objects in {1},Dans {1} : collectez {0} objets\n"
        "notification,Daily Bonus,Bonus du jour\n"
        "notification,DAILY BONUS,BONUS DU JOUR (capitales)\n",
        "fr");
    const MyLocalization& table = MyLocalization::instance;

    EXPECT_EQ(table.GetString("Daily Bonus"), "Bonus du jour");
    EXPECT_EQ(table.GetString("Not in the table"), "Not in the table");
    EXPECT_EQ(table.GetString(""), "");
    EXPECT_EQ(table.GetString("daily bonus"), "daily bonus");  // the plain lookup is exact

    struct FormatCase {
        const char* key;
        std::vector<std::string> arguments;
        const char* expected;
    };
    // Placeholders go by number, so a translation may reorder them: {1} comes first in the French
    // text and still receives "Paris". An unknown key is formatted as it stands, and a placeholder
    // without an argument is left in the text.
    const FormatCase formats[] = {
        {"{0}. {1}", {"3", "ROMA"}, "3. ROMA"},
        {"[{0}/{1}]", {"2", "12"}, "[2 sur 12]"},
        {"Collect {0} objects in {1}", {"5", "Paris"}, "Dans Paris : collectez 5 objets"},
        {"Unknown {0} of {1}", {"1", "2"}, "Unknown 1 of 2"},
        {"Unknown {1}", {"only one"}, "Unknown {1}"},
    };
    for (const FormatCase& c : formats) EXPECT_EQ(table.GetStringFormat(c.key, c.arguments), c.expected) << c.key;

    // Ignoring case, the first row of the table that matches wins.
    EXPECT_EQ(table.GetStringIgnoreCase("daily bonus"), "Bonus du jour");
    // The first row wins even over an exact match further down. In the sorted strings map the
    // capitals come first, so the answer has to follow the row order of the table and not that of
    // the map.
    EXPECT_EQ(table.GetStringIgnoreCase("DAILY BONUS"), "Bonus du jour");
    // Only case is ignored; the doubled space makes this a different text.
    EXPECT_EQ(table.GetStringIgnoreCase("Daily  Bonus"), "Daily  Bonus");
}

TEST_F(MyLocalizationTests, MissingTableOrFontLeavesEnglishAndTheDisplaysFont) {
    engine::LogCapture log;
    // The folder is still empty: the code changes, but there is no table and no font.
    MyLocalization::instance.SetLanguage("ja", TempResources());
    EXPECT_EQ(MyLocalization::instance.currentLang, "ja");
    EXPECT_TRUE(MyLocalization::instance.strings.empty());
    EXPECT_FALSE(MyLocalization::instance.fontAsset.has_value());
    EXPECT_EQ(MyLocalization::instance.GetString("Play"), "Play");

    Write("Localization/strings.csv", "context,en,ja\nmenu,Play,\xE3\x83\x97\xE3\x83\xAC\xE3\x82\xA4\n");
    Write("Fonts/Gamefont ja.json", R"({"$type": "FontAsset", "family": "Noto Sans CJK JP"})");
    // The same Resources object was already asked for these files, so its cache is cleared before
    // the second attempt.
    TempResources().ClearCache();
    MyLocalization::instance.SetLanguage("ja", TempResources());
    ASSERT_EQ(MyLocalization::instance.strings.size(), 1u);
    // A language the game does not know changes the code only.
    MyLocalization::instance.SetLanguage("xx", TempResources());
    EXPECT_EQ(MyLocalization::instance.currentLang, "xx");
    // The Japanese table and font stay loaded, so currentLang alone does not tell which table is
    // in use.
    EXPECT_EQ(MyLocalization::instance.strings.size(), 1u);
    EXPECT_TRUE(MyLocalization::instance.fontAsset.has_value());
}

TEST_F(MyLocalizationTests, GameStartUpReadsTheTableForTheProcessLanguage) {
    // No earlier test may have left a game's localization object behind, or this one would not
    // prove that start-up creates it.
    ASSERT_EQ(ILocalization::instance, nullptr);
    {
        coretest::HeadlessGame game(mRoot);
        ASSERT_TRUE(game.Initialised());
        int loads = 0;
        // Added before Start so that the first load is counted, and removed before loads goes out
        // of scope.
        auto token = MySceneManager::OnSceneLoaded.Add([&] { ++loads; });
        game.Start();
        ASSERT_TRUE(game.StepUntil([&] { return loads == 1; }));
        MySceneManager::OnSceneLoaded.Remove(token);
    }
    // The game is gone by now, but the shared instance keeps what start-up loaded. The expected
    // code comes from the machine's own language, so the test holds on any system; the table is
    // not checked because English leaves it empty.
    EXPECT_EQ(MyLocalization::instance.currentLang, MyLocalization::GetLanguageCode(engine::GetSystemLanguage()));
    EXPECT_TRUE(MyLocalization::instance.fontAsset.has_value());
}

} // namespace

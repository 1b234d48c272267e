/*
 * Checks how locale names become language values and which environment variable supplies the name.
 * One table feeds locale texts directly to the mapping, and a second feeds sets of variables to
 * the full lookup, using a function over a map instead of the process environment. A name that
 * fits no known language gives Unknown rather than an error.
 */
#include "engine/platform/SystemLanguage.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::SystemLanguage;

// Moves the table into the returned function, which can then outlive the argument. An unset
// variable yields nullopt and one set to nothing yields an empty string, a difference the
// precedence cases rely on.
engine::Environment TableEnvironment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
        const auto found = values.find(std::string(name));
        if (found == values.end()) {
            return std::nullopt;
        }
        return found->second;
    };
}

TEST(SystemLanguageTests, LocaleNamesMapToLanguages) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    };
    // Letter case does not matter, and both an underscore and a hyphen separate the parts. For
    // Chinese a script outranks a region, so zh_Hant_CN is Traditional although CN alone means
    // Simplified, and zh with neither stays plain Chinese. The encoding after the dot does not
    // affect the result.
    const std::vector<Case> cases = {
        {"en_US.UTF-8", SystemLanguage::English},
        {"en", SystemLanguage::English},
        {"de_DE.UTF-8", SystemLanguage::German},
        {"de_AT@euro", SystemLanguage::German},
        {"fr_CA", SystemLanguage::French},
        {"es_MX.utf8", SystemLanguage::Spanish},
        {"it_IT", SystemLanguage::Italian},
        {"pt_BR.UTF-8", SystemLanguage::Portuguese},
        {"pt-PT", SystemLanguage::Portuguese},
        {"ru_RU.KOI8-R", SystemLanguage::Russian},
        {"ja_JP.eucJP", SystemLanguage::Japanese},
        {"ko_KR.UTF-8", SystemLanguage::Korean},
        {"tr_TR", SystemLanguage::Turkish},
        {"nl_NL", SystemLanguage::Dutch},
        {"pl_PL", SystemLanguage::Polish},
        {"nb_NO", SystemLanguage::Norwegian},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh", SystemLanguage::Chinese},
        {"zh_SG.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},
        {"zh_MO", SystemLanguage::ChineseTraditional},
        {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"zh_Hant_CN", SystemLanguage::ChineseTraditional},
        {"zh-Hans-HK", SystemLanguage::ChineseSimplified},
        {"ZH_tw", SystemLanguage::ChineseTraditional},
        {"zh_CN.UTF-8@TW", SystemLanguage::ChineseSimplified},  // a modifier is not a region
        {"C", SystemLanguage::Unknown},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
        {"_", SystemLanguage::Unknown},
    };
    for (const Case& c : cases) {
        // The message prints the language that came out by name, since the enum value alone would
        // be hard to read in a failure.
        EXPECT_EQ(engine::SystemLanguageFromLocale(c.locale), c.language)
            << c.locale << " gave " << engine::SystemLanguageName(engine::SystemLanguageFromLocale(c.locale));
    }
}

TEST(SystemLanguageTests, EnvironmentPrecedence) {
    struct Case {
        std::map<std::string, std::string> environment;
        SystemLanguage language;
    };
    // LC_ALL beats LC_MESSAGES, which beats LANG, and an empty LC_ALL is passed over. When the
    // locale is only C, the LANGUAGE list decides: in xx:pt_BR:en the unknown xx is skipped and
    // pt_BR gives Portuguese before en is reached. LANGUAGE also works with no other variable set.
    const std::vector<Case> cases = {
        {{{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "ja_JP"}}, SystemLanguage::German},
        {{{"LC_MESSAGES", "fr_FR"}, {"LANG", "ja_JP"}}, SystemLanguage::French},
        {{{"LANG", "ko_KR.UTF-8"}}, SystemLanguage::Korean},
        {{{"LC_ALL", ""}, {"LANG", "zh_TW.UTF-8"}}, SystemLanguage::ChineseTraditional},
        {{{"LC_ALL", "C"}, {"LANG", "C.UTF-8"}, {"LANGUAGE", "xx:pt_BR:en"}}, SystemLanguage::Portuguese},
        {{{"LANGUAGE", "zh_CN"}}, SystemLanguage::ChineseSimplified},
        {{{"LANG", "eo_XX"}}, SystemLanguage::Unknown},
        {{}, SystemLanguage::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::GetSystemLanguage(TableEnvironment(c.environment)), c.language);
    }
}

// Naming the eleven values here also makes the build fail if one of them is removed or renamed
// while the string table still needs it.
TEST(SystemLanguageTests, EveryLanguageOfTheStringTableExists) {
    // The translated columns of the game's string table.
    for (SystemLanguage language :
         {SystemLanguage::English, SystemLanguage::ChineseSimplified, SystemLanguage::ChineseTraditional,
          SystemLanguage::Portuguese, SystemLanguage::Spanish, SystemLanguage::Russian, SystemLanguage::Japanese,
          SystemLanguage::German, SystemLanguage::French, SystemLanguage::Korean, SystemLanguage::Italian}) {
        EXPECT_NE(engine::SystemLanguageName(language), "Unknown");
    }
}

}  // namespace

/*
 * Turns locale names from the environment into a SystemLanguage. GetSystemLanguage picks the
 * variable to trust and passes its text to SystemLanguageFromLocale, which takes the leading
 * letters as a language code and looks them up in a table. Chinese leaves that path, because its
 * script or region, not its code, selects the value. The functions keep no state, so each call
 * reads the environment it is given afresh.
 */
#include "engine/platform/SystemLanguage.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace engine {
namespace {

// Codes must be lower case, because the locale's code is lowered before the exact comparison.
struct LanguageCode {
    std::string_view code;
    SystemLanguage language;
};

// ISO 639-1 codes, plus the three-letter and legacy codes that locales still use.
constexpr std::array<LanguageCode, 33> kLanguages = {{
    {"en", SystemLanguage::English},    {"de", SystemLanguage::German},     {"fr", SystemLanguage::French},
    {"es", SystemLanguage::Spanish},    {"it", SystemLanguage::Italian},    {"pt", SystemLanguage::Portuguese},
    {"ru", SystemLanguage::Russian},    {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},
    {"tr", SystemLanguage::Turkish},    {"nl", SystemLanguage::Dutch},      {"pl", SystemLanguage::Polish},
    {"sv", SystemLanguage::Swedish},    {"da", SystemLanguage::Danish},     {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},  {"no", SystemLanguage::Norwegian},  {"fi", SystemLanguage::Finnish},
    {"cs", SystemLanguage::Czech},      {"hu", SystemLanguage::Hungarian},  {"el", SystemLanguage::Greek},
    {"uk", SystemLanguage::Ukrainian},  {"ar", SystemLanguage::Arabic},     {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},     {"th", SystemLanguage::Thai},       {"vi", SystemLanguage::Vietnamese},
    {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian}, {"eng", SystemLanguage::English},
    {"deu", SystemLanguage::German},    {"fra", SystemLanguage::French},    {"spa", SystemLanguage::Spanish},
}};

// Names for SystemLanguageName. A new enum value needs a row here and a larger array size; without
// a row it is logged as "Unknown".
constexpr std::array<std::pair<SystemLanguage, std::string_view>, 29> kNames = {{
    {SystemLanguage::Unknown, "Unknown"},
    {SystemLanguage::English, "English"},
    {SystemLanguage::German, "German"},
    {SystemLanguage::French, "French"},
    {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Chinese, "Chinese"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {SystemLanguage::Turkish, "Turkish"},
    {SystemLanguage::Dutch, "Dutch"},
    {SystemLanguage::Polish, "Polish"},
    {SystemLanguage::Swedish, "Swedish"},
    {SystemLanguage::Danish, "Danish"},
    {SystemLanguage::Norwegian, "Norwegian"},
    {SystemLanguage::Finnish, "Finnish"},
    {SystemLanguage::Czech, "Czech"},
    {SystemLanguage::Hungarian, "Hungarian"},
    {SystemLanguage::Greek, "Greek"},
    {SystemLanguage::Ukrainian, "Ukrainian"},
    {SystemLanguage::Arabic, "Arabic"},
    {SystemLanguage::Hebrew, "Hebrew"},
    {SystemLanguage::Thai, "Thai"},
    {SystemLanguage::Vietnamese, "Vietnamese"},
    {SystemLanguage::Indonesian, "Indonesian"},
}};

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // The cast to unsigned char is required: tolower is undefined for negative values, which
        // bytes above 0x7f can be as plain char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// The codeset is cut off first, so "C.UTF-8" counts as "C". An empty name, or one that starts with
// a dot, counts as well.
bool IsCLocale(std::string_view locale) {
    const std::string lower = Lower(locale.substr(0, locale.find('.')));
    return lower.empty() || lower == "c" || lower == "posix";
}

SystemLanguage ChineseVariant(std::string_view rest) {
    // rest holds the subtags after "zh", e.g. "_TW", "-Hant-HK", "_CN.UTF-8". Without a script or
    // a region it is Chinese of no particular script.
    bool traditional = false;
    bool simplified = false;
    size_t start = 0;
    while (start < rest.size()) {
        // A subtag is a run of letters and digits. The separator at the start of "_TW" first
        // yields an empty tag, which matches nothing, and the next round reads "tw".
        size_t end = start;
        while (end < rest.size() && std::isalnum(static_cast<unsigned char>(rest[end]))) {
            ++end;
        }
        const std::string tag = Lower(rest.substr(start, end - start));
        // A script settles the matter at once, ahead of any region: "-Hans-HK" is simplified
        // although HK alone means traditional.
        if (tag == "hant") {
            return SystemLanguage::ChineseTraditional;
        }
        if (tag == "hans") {
            return SystemLanguage::ChineseSimplified;
        }
        // A region is only noted, since a script may still follow it.
        if (tag == "tw" || tag == "hk" || tag == "mo") {
            traditional = true;
        }
        if (tag == "cn" || tag == "sg") {
            simplified = true;
        }
        // The codeset and modifier are not subtags.
        if (end < rest.size() && (rest[end] == '.' || rest[end] == '@')) {
            break;
        }
        // Steps over the separator. After the last subtag this passes the end of the text, which
        // stops the loop.
        start = end + 1;
    }
    // If regions of both kinds appear, traditional wins.
    if (traditional) return SystemLanguage::ChineseTraditional;
    return simplified ? SystemLanguage::ChineseSimplified : SystemLanguage::Chinese;
}

}  // namespace

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    if (IsCLocale(locale)) {
        return SystemLanguage::Unknown;
    }
    // The code ends at the first character that is not a letter: "pt-BR" gives "pt", and
    // "sr@latin" gives "sr", which has no table entry and so ends as Unknown.
    size_t length = 0;
    while (length < locale.size() && std::isalpha(static_cast<unsigned char>(locale[length]))) {
        ++length;
    }
    const std::string code = Lower(locale.substr(0, length));
    // Handled before the table, which has no Chinese rows.
    if (code == "zh" || code == "zho" || code == "chi") {
        return ChineseVariant(locale.substr(length));
    }
    for (const LanguageCode& entry : kLanguages) {
        if (entry.code == code) {
            return entry.language;
        }
    }
    return SystemLanguage::Unknown;
}

SystemLanguage GetSystemLanguage(const Environment& environment) {
    // The order matters, as the first usable value decides. Unset, empty and "C" values are passed
    // over, so with LC_ALL=C and LANG=de_DE.UTF-8 the result is German.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::optional<std::string> value = environment(name);
        if (value && !IsCLocale(*value)) {
            // Returns even when the language is not recognised: LANG=sr_RS gives Unknown and
            // LANGUAGE is not consulted.
            return SystemLanguageFromLocale(*value);
        }
    }
    if (const std::optional<std::string> list = environment("LANGUAGE")) {
        std::string_view rest = *list;
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            // With no colon left, substr(0, npos) takes the whole remainder. For "sr:de" the first
            // entry is Unknown, so the loop goes on and returns German.
            const SystemLanguage language = SystemLanguageFromLocale(rest.substr(0, colon));
            if (language != SystemLanguage::Unknown) {
                return language;
            }
            // The last entry leaves an empty view, which ends the loop.
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    return SystemLanguage::Unknown;
}

std::string_view SystemLanguageName(SystemLanguage language) {
    for (const auto& [value, name] : kNames) {
        if (value == language) {
            return name;
        }
    }
    return "Unknown";
}

}  // namespace engine

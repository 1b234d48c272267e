#pragma once

#include "engine/platform/Environment.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/text/FontAsset.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
}

// The string table: every text the player sees is written in English and looked up here by that
// English text when it is shown; a text without a translation shows in English. Holds the current
// language's translations from "Localization/strings" and its font ("Fonts/Gamefont " + code). A
// plain object with one class-wide instance, filled once at start-up (GameInit). Main thread only.
class MyLocalization {
public:
    static MyLocalization instance;
    // The system languages the game is translated into and their codes; any other uses "en".
    static const std::map<engine::SystemLanguage, std::string> supportedLanguages;

    static constexpr const char* kSourceLanguage = "en";
    static constexpr const char* kTablePath = "Localization/strings";
    static constexpr const char* kFontPathPrefix = "Fonts/Gamefont ";

    // English text -> translation in the current language. Empty for English.
    std::map<std::string, std::string, std::less<>> strings;
    std::string currentLang;
    // The current language's font; none when its font record is missing (texts keep their own).
    std::optional<engine::FontAsset> fontAsset;

    // SetLanguage with the code of the system language that environment describes. The engine has no
    // global services, so the content to read from is passed in; resources is only used during the call.
    void Init(engine::Resources& resources, const engine::Environment& environment = engine::ProcessEnvironment());
    // currentLang = code; for a supported code the table's column of that language and its font are
    // read, replacing the previous language's. Never fails: problems are logged and leave the table
    // empty or shorter, so texts show in English.
    void SetLanguage(const std::string& code, engine::Resources& resources);

    // The translation, or key itself when the table has none. An empty translation is returned as
    // empty (the text component shows the key then, with a warning).
    [[nodiscard]] std::string GetString(std::string_view key) const;
    // The first translation, in table order, whose key equals key ignoring ASCII case (other bytes
    // compare exactly), or key itself.
    [[nodiscard]] std::string GetStringIgnoreCase(std::string_view key) const;
    // GetString(key) with its numbered placeholders ({0}, {1}, ...) filled from arguments.
    [[nodiscard]] std::string GetStringFormat(std::string_view key, const std::vector<std::string>& arguments) const;

    // The code of a system language: its supportedLanguages entry, else "en".
    [[nodiscard]] static std::string GetLanguageCode(engine::SystemLanguage language);
    [[nodiscard]] static bool IsSupportedCode(std::string_view code);

    // Reads the table text for code into strings, logging as start-up does. Exposed so the
    // table's format can be checked without files.
    void Parse(std::string_view csv, const std::string& code);

    // Back to the state before Init; for tests.
    void Reset();

private:
    // Answers false to stop reading.
    bool HandleRow(int row, const std::vector<std::string>& fields, std::string_view line, const std::string& code);

    // Column of the current language in the table; 0 while none was found.
    std::size_t mTargetColumn = 0;
    // Keys in table order, for the "first match" of the case-insensitive lookup.
    std::vector<std::string> mKeyOrder;
};

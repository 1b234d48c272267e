/*
 * Loads one language's texts and font and answers lookups by source text. Init turns the system
 * language into a code for SetLanguage, which drops the old table, loads the CSV and lets Parse
 * pass it row by row to HandleRow. The header row decides which column holds the translations;
 * later rows are stored under the text in column 1. A key that isn't found is returned as it is,
 * so an empty table still leaves readable texts.
 */
#include "core/MyLocalization.h"

#include "core/CsvParser.h"
#include "engine/assets/Resources.h"
#include "engine/log/Log.h"
#include "engine/log/PrintableForLog.h"
#include "engine/text/PlaceholderFormat.h"
#include "engine/text/Utf8.h"

#include <algorithm>

namespace {

// Changes only A to Z and leaves other bytes alone, so UTF-8 sequences stay whole; accented
// letters must match exactly.
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

void LogLineError(int row, std::string_view line) {
    // row counts from 0, the logged line number from 1.
    engine::LogErrorF("MyLocalication - Error parsing line {0} - {1}", row + 1, engine::PrintableForLog(line));
}

// A header line and at least one line of texts after it.
bool HasTexts(std::string_view csv) {
    int lines = 0;
    std::size_t start = 0;
    // Stops at the second line with content, so a long table is not scanned to its end. start may
    // equal the size, which reads one last empty piece before end + 1 ends the loop.
    while (start <= csv.size() && lines < 2) {
        std::size_t end = csv.find('\n', start);
        if (end == std::string_view::npos) end = csv.size();
        std::string_view line = csv.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Lines of nothing but blanks, tabs and commas don't count: a header followed by ",,," is
        // one line and so holds no texts.
        if (line.find_first_not_of(" \t,") != std::string_view::npos) ++lines;
        start = end + 1;
    }
    return lines >= 2;
}

} // namespace

MyLocalization MyLocalization::instance;

// Each code is also searched for in the table's header row and appended to the font path, so all
// three must agree.
const std::map<engine::SystemLanguage, std::string> MyLocalization::supportedLanguages = {
    {engine::SystemLanguage::English, "en"},
    {engine::SystemLanguage::ChineseSimplified, "zh-CN"},
    {engine::SystemLanguage::ChineseTraditional, "zh-TW"},
    {engine::SystemLanguage::Portuguese, "pt"},
    {engine::SystemLanguage::Spanish, "es"},
    {engine::SystemLanguage::Russian, "ru"},
    {engine::SystemLanguage::Japanese, "ja"},
    {engine::SystemLanguage::German, "de"},
    {engine::SystemLanguage::French, "fr"},
    {engine::SystemLanguage::Korean, "ko"},
    {engine::SystemLanguage::Italian, "it"},
};

std::string MyLocalization::GetLanguageCode(engine::SystemLanguage language) {
    const auto it = supportedLanguages.find(language);
    // A language outside the map falls back to the source language.
    return it != supportedLanguages.end() ? it->second : std::string(kSourceLanguage);
}

bool MyLocalization::IsSupportedCode(std::string_view code) {
    return std::any_of(supportedLanguages.begin(), supportedLanguages.end(),
                       [code](const auto& entry) { return entry.second == code; });
}

void MyLocalization::Init(engine::Resources& resources, const engine::Environment& environment) {
    SetLanguage(GetLanguageCode(engine::GetSystemLanguage(environment)), resources);
}

void MyLocalization::SetLanguage(const std::string& code, engine::Resources& resources) {
    currentLang = code;
    // For an unsupported code only currentLang changes; the strings and font already loaded stay.
    if (!IsSupportedCode(code)) return;
    // The old language is dropped before anything loads, so a missing table or font leaves none
    // instead of the previous language's.
    strings.clear();
    mKeyOrder.clear();
    mTargetColumn = 0;
    fontAsset.reset();
    if (const std::optional<std::string> table = resources.LoadText(kTablePath)) Parse(*table, code);
    if (const engine::FontAsset* font = resources.Load<engine::FontAsset>(kFontPathPrefix + code)) fontAsset = *font;
}

void MyLocalization::Parse(std::string_view csv, const std::string& code) {
    const auto lineCount = static_cast<long>(std::count(csv.begin(), csv.end(), '\n')) + 1;
    engine::LogInfo("MyLocalication - use csv - lines found " + std::to_string(lineCount));
    if (!HasTexts(csv)) {
        engine::LogErrorF("MyLocalization - {0}.csv holds no texts; every text shows in English", kTablePath);
        return;
    }
    mTargetColumn = 0;
    std::vector<std::string> fields;
    std::size_t start = 0;
    // row also counts blank and rejected lines, which keeps logged numbers equal to those in the
    // file. It also means the header must be the very first line: otherwise mTargetColumn stays 0
    // and no row is stored.
    for (int row = 0;; ++row) {
        const std::size_t feed = csv.find('\n', start);
        const std::size_t end = feed == std::string_view::npos ? csv.size() : feed;
        // The text is cut at each line feed before CsvParser sees it, so a quoted field cannot run
        // over several lines.
        std::string_view line = csv.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A blank line of a file with CR LF line ends is as empty as one without.
        if (!line.empty()) {
            if (!engine::IsValidUtf8(line)) {
                engine::LogErrorF("Asset error: {0}.csv: line {1} is not valid UTF-8: {2}; line skipped", kTablePath,
                                  row + 1, engine::PrintableForLog(line));
            } else if (!CsvParser::SplitLine(line, fields)) {
                LogLineError(row, line);
            } else if (!HandleRow(row, fields, line, code)) {
                // false comes only from the header row, when there is nothing to translate or no
                // column for the code; a bad text row is logged and parsing goes on.
                return;
            }
        }
        if (feed == std::string_view::npos) return;
        start = feed + 1;
    }
}

bool MyLocalization::HandleRow(int row, const std::vector<std::string>& fields, std::string_view line,
                               const std::string& code) {
    if (row == 0) {
        // Column 0 is not searched, which leaves 0 free to mean that no column has been chosen.
        for (std::size_t column = 1; column < fields.size(); ++column) {
            // The code may be just part of the heading, so "German (de)" matches "de"; the
            // leftmost match wins.
            if (fields[column].find(code) == std::string::npos) continue;
            // The source language's own column: nothing to translate.
            if (column == 1) return false;
            mTargetColumn = column;
            return true;
        }
        engine::LogError("MyLocalization - language not localized " + code);
        return false;
    }
    // The order of the tests matters: a chosen column is at least 2, so once the size test has
    // passed, fields[1] exists for contains. A repeated key is logged and keeps its first
    // translation.
    if (mTargetColumn == 0 || fields.size() <= mTargetColumn || strings.contains(fields[1])) {
        LogLineError(row, line);
        return true;
    }
    const std::string& key = fields[1];
    const std::string& translation = fields[mTargetColumn];
    engine::LogInfo(engine::PrintableForLog(key) + "=>" + engine::PrintableForLog(translation));
    strings.emplace(key, translation);
    // Added together with the entry in strings, so both have the same size; GetStringIgnoreCase
    // uses that to tell a parsed table.
    mKeyOrder.push_back(key);
    return true;
}

std::string MyLocalization::GetString(std::string_view key) const {
    const auto it = strings.find(key);
    return it != strings.end() ? it->second : std::string(key);
}

std::string MyLocalization::GetStringIgnoreCase(std::string_view key) const {
    // strings may have been filled by hand (tests); then map order stands in for table order.
    if (mKeyOrder.size() == strings.size()) {
        // Where keys differ only in case, such as "Play" and "PLAY", the earlier row of the table
        // wins.
        for (const std::string& candidate : mKeyOrder) {
            if (EqualsIgnoreCase(candidate, key)) {
                if (const auto it = strings.find(candidate); it != strings.end()) return it->second;
            }
        }
        return std::string(key);
    }
    for (const auto& [candidate, translation] : strings) {
        if (EqualsIgnoreCase(candidate, key)) return translation;
    }
    return std::string(key);
}

std::string MyLocalization::GetStringFormat(std::string_view key, const std::vector<std::string>& arguments) const {
    // The lookup comes before the filling, so the table's key contains the placeholders
    // themselves, as in "Level {0}".
    return engine::FormatPlaceholders(GetString(key), arguments);
}

// After this, lookups return their keys until SetLanguage loads a table again.
void MyLocalization::Reset() {
    strings.clear();
    currentLang.clear();
    fontAsset.reset();
    mTargetColumn = 0;
    mKeyOrder.clear();
}

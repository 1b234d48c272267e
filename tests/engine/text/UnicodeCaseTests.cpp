// Upper-casing by the character tables, whatever the process locale says.
#include "engine/text/UnicodeCase.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

struct CaseRow {
    const char* In;
    const char* Out;
};

class UpperCase : public ::testing::TestWithParam<CaseRow> {};

TEST_P(UpperCase, MapsByTheTables) { EXPECT_EQ(engine::UnicodeCase::ToUpper(GetParam().In), GetParam().Out); }

// The rows include a letter that grows into two (ß to SS), a final sigma that shares its capital
// with the ordinary one, and Japanese text that has no case and stays as it is. The byte FF is
// never valid UTF-8; it passes through while the letters around it are still mapped.
INSTANTIATE_TEST_SUITE_P(Letters, UpperCase,
                         ::testing::Values(CaseRow{"loading", "LOADING"}, CaseRow{"straße", "STRASSE"},
                                           CaseRow{"загрузка", "ЗАГРУЗКА"}, CaseRow{"ёжик", "ЁЖИК"},
                                           CaseRow{"chargement é à ç", "CHARGEMENT É À Ç"},
                                           CaseRow{"ÿ ł ő", "Ÿ Ł Ő"}, CaseRow{"αβγ ς", "ΑΒΓ Σ"},
                                           CaseRow{"読み込み中", "読み込み中"}, CaseRow{"i", "I"},
                                           CaseRow{"ａｂｃ", "ＡＢＣ"}, CaseRow{"bad \xFF byte", "BAD \xFF BYTE"}));

TEST(UpperCase, ATurkishLocaleStillMapsDottedIToI) {
    const char* before = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the returned text.
    const std::string saved = before != nullptr ? before : "C";
    // Whichever Turkish locale the machine has; the result must not depend on it.
    if (std::setlocale(LC_ALL, "tr_TR.UTF-8") == nullptr) std::setlocale(LC_ALL, "tr_TR");
    EXPECT_EQ(engine::UnicodeCase::ToUpper("istanbul"), "ISTANBUL");
    // The locale belongs to the whole process, so later tests would otherwise inherit it.
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace

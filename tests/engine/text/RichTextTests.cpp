// The interface's markup: what is shown, which spans are coloured, where sprites and links sit.
#include "engine/text/RichText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::RichText;
using engine::RichTextRuns;

// Held as a string so that expected texts can be joined with +, and its byte length can be used in
// offsets.
const std::string kEm(RichText::kSpritePlaceholder);

// The three numbers are expected run counts; a case that shows its markup as written expects zero
// for each.
struct ParseCase {
    const char* Markup;
    std::string Visible;
    int Colors;
    int Sprites;
    int Links;
};

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, ShowsTheTextAndCountsTheRuns) {
    const ParseCase& c = GetParam();
    RichTextRuns runs;
    RichText::Parse(c.Markup, runs);
    EXPECT_EQ(runs.Visible, c.Visible);
    EXPECT_EQ(static_cast<int>(runs.Colors.size()), c.Colors);
    EXPECT_EQ(static_cast<int>(runs.Sprites.size()), c.Sprites);
    EXPECT_EQ(static_cast<int>(runs.Links.size()), c.Links);
}

// Bold and size tags vanish from the shown text without leaving a run. The backslash and n in the
// "one\\ntwo" case are two characters in the markup and become one line feed. A colour needs a
// complete hex value here: five digits, or a name such as red, leave the tag visible.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextParse,
    ::testing::Values(ParseCase{"plain", "plain", 0, 0, 0},
                      ParseCase{"a <color=#FF0000>red</color> b", "a red b", 1, 0, 0},
                      ParseCase{"<COLOR=#00ff00>any case</Color>", "any case", 1, 0, 0},
                      ParseCase{"12 <sprite name=\"COIN\">", "12 " + kEm, 0, 1, 0},
                      ParseCase{"<sprite index=\"1\"><sprite=0>", kEm + kEm, 0, 2, 0},
                      ParseCase{"<link=\"terms\">Terms</link> apply", "Terms apply", 0, 0, 1},
                      ParseCase{"one\\ntwo", "one\ntwo", 0, 0, 0},
                      ParseCase{"<b>bold</b> <size=50%>small</size>", "bold small", 0, 0, 0},
                      // Not well formed: shown as written.
                      ParseCase{"a < b and <color=red>x</color>", "a < b and <color=red>x", 0, 0, 0},
                      ParseCase{"<sprite name=>", "<sprite name=>", 0, 0, 0},
                      ParseCase{"unclosed <color=#123456", "unclosed <color=#123456", 0, 0, 0},
                      ParseCase{"<color=#12345>", "<color=#12345>", 0, 0, 0}));

TEST(RichText, SpansAndSpritesPointIntoTheShownText) {
    RichTextRuns runs;
    // Offsets count bytes of the shown text, not of the markup: c is at 2, e at 4, f at 5 and the
    // sprite at 6. The link text starts after the whole placeholder, at 6 + kEm.size().
    RichText::Parse("ab<color=#FF000080>cd<color=#0000FF>e</color>f</color><sprite name=\"Coin\"><link=\"x\">gh</link>", runs);
    ASSERT_EQ(runs.Visible, "abcdef" + kEm + "gh");
    ASSERT_EQ(runs.Colors.size(), 3u);
    // The inner colour interrupts the outer one, which resumes after it.
    EXPECT_EQ(runs.Colors[0].Begin, 2u);
    EXPECT_EQ(runs.Colors[0].End, 4u);
    // The optional last hex pair is alpha: 80 is 128 of 255.
    EXPECT_NEAR(runs.Colors[0].Color.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(runs.Colors[1].Begin, 4u);
    EXPECT_EQ(runs.Colors[1].End, 5u);
    EXPECT_FLOAT_EQ(runs.Colors[1].Color.b, 1.0f);
    EXPECT_EQ(runs.Colors[2].Begin, 5u);
    EXPECT_EQ(runs.Colors[2].End, 6u);
    ASSERT_EQ(runs.Sprites.size(), 1u);
    EXPECT_EQ(runs.Sprites[0].Offset, 6u);
    EXPECT_EQ(runs.Sprites[0].Name, "Coin");
    // A sprite given by name carries index -1, which keeps it apart from sprite 0.
    EXPECT_EQ(runs.Sprites[0].Index, -1);
    ASSERT_EQ(runs.Links.size(), 1u);
    EXPECT_EQ(runs.Links[0].Id, "x");
    EXPECT_EQ(runs.Links[0].Begin, static_cast<uint32_t>(6 + kEm.size()));
}

} // namespace

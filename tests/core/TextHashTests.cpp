#include "core/TextHash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Utf8Case {
    const char* Name;
    std::string Text;
    int32_t Expected;
};

// Expected values come from an independent implementation over UTF-16 code units.
TEST(TextHashTests, HashesUtf8TextOverItsUtf16Units) {
    const Utf8Case cases[] = {
        {"empty", "", 371857150},
        {"one unit feeds only the first accumulator", "a", 372029373},
        {"two units feed both accumulators", "ab", 1093630535},
        {"documented example", "abc", 1099313834},
        {"daily challenge date text", "20261226", -340447639},
        {"paint name", "Blue", -1899490322},
        {"two-byte UTF-8 letter is one unit", "h\xC3\xA9llo", 1546290286},
        {"three-byte UTF-8 sign is one unit", "\xE2\x82\xAC", 372020994},
        {"CJK text", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", -1377712661},
        {"character beyond U+FFFF is a surrogate pair", "\xF0\x9F\x98\x80", 1126268081},
        {"surrogate pair shifts the parity of what follows", "a\xF0\x9F\x98\x80" "b", -909217562},
        {"invalid byte hashes as U+FFFD", "\xFF", 372001873},
        {"invalid byte between letters", "a\xFF" "b", -975271202},
    };
    for (const Utf8Case& c : cases) {
        EXPECT_EQ(TextHash::Of(c.Text), c.Expected) << c.Name;
    }
}

TEST(TextHashTests, UnitOfValueZeroEndsTheText) {
    const std::u16string withZero(u"a\0bc", 4);
    EXPECT_EQ(TextHash::OfUnits(withZero), TextHash::OfUnits(u"a"));
    EXPECT_EQ(TextHash::OfUnits(withZero), 372029373);
    // A zero at an odd position stops before the second accumulator moves.
    const std::u16string zeroSecond(u"ab\0d", 4);
    EXPECT_EQ(TextHash::OfUnits(zeroSecond), TextHash::OfUnits(u"ab"));
    // A leading zero hashes like the empty text.
    const std::u16string leadingZero(u"\0a", 2);
    EXPECT_EQ(TextHash::OfUnits(leadingZero), TextHash::OfUnits(u""));
    // The UTF-8 form stops at an embedded NUL the same way.
    EXPECT_EQ(TextHash::Of(std::string("a\0bc", 4)), TextHash::Of("a"));
}

TEST(TextHashTests, Utf8AndUnitFormsAgree) {
    const char* texts[] = {"", "abc", "Red", "h\xC3\xA9llo", "\xF0\x9F\x98\x80", "x\xF0\x9F\x98\x80yz"};
    for (const char* text : texts) {
        EXPECT_EQ(TextHash::Of(text), TextHash::OfUnits(TextHash::ToUtf16(text))) << text;
    }
}

TEST(TextHashTests, DecodesUtf8ToUtf16Units) {
    EXPECT_EQ(TextHash::ToUtf16("h\xC3\xA9"), u"h\u00E9");
    EXPECT_EQ(TextHash::ToUtf16("\xF0\x9F\x98\x80"), std::u16string({char16_t(0xD83D), char16_t(0xDE00)}));
    // Overlong forms and encoded surrogates are malformed: one U+FFFD per bad byte.
    EXPECT_EQ(TextHash::ToUtf16("\xE0\x80\x80"), u"\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(TextHash::ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(TextHash::ToUtf16("a\xC3" "b"), u"a\uFFFDb");
    EXPECT_EQ(TextHash::ToUtf16("a\xE2\x82"), u"a\uFFFD");
}

} // namespace

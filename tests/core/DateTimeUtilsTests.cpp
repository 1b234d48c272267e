/*
 * Checks that dates survive being stored as decimal text of a signed 64-bit number holding ticks
 * and kind, and that text which cannot be read back gives the caller's default.
 */
#include "core/DateTimeUtils.h"

#include <gtest/gtest.h>

using engine::DateTime;
using engine::DateTimeKind;

TEST(DateTimeUtils, TimestampTextIsTheSignedBinaryFormInDecimal) {
    struct Case {
        DateTime date;
        const char* text;
    };
    // The kind sits above the ticks: UTC adds 4611686018427387904, which is 2 to the 62nd. The
    // last row is that plus 639079632000000000 ticks.
    const Case cases[] = {
        {DateTime(), "0"},
        {DateTime(1, DateTimeKind::Unspecified), "1"},
        {DateTime(0, DateTimeKind::Utc), "4611686018427387904"},
        // The local kind sets the top bit, so local dates are stored as negative numbers.
        {DateTime(0, DateTimeKind::Local), "-9223372036854775808"},
        {DateTime(2026, 3, 1, 12, 0, 0, 0, DateTimeKind::Utc), "5250765650427387904"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTimeUtils::DateTimeToBinaryString(c.date), c.text);
        // No row equals MaxValue, so a failed parse cannot pass as a correct one.
        const DateTime back = DateTimeUtils::DateTimeFromBinaryString(c.text, DateTime::MaxValue());
        EXPECT_EQ(back.Ticks(), c.date.Ticks()) << c.text;
        EXPECT_EQ(back.Kind(), c.date.Kind()) << c.text;
    }
}

TEST(DateTimeUtils, DatesRoundTripWithTheirKind) {
    for (DateTimeKind kind : {DateTimeKind::Unspecified, DateTimeKind::Utc, DateTimeKind::Local}) {
        const DateTime date(2031, 12, 31, 23, 59, 59, 999, kind);
        const DateTime back = DateTimeUtils::DateTimeFromBinaryString(DateTimeUtils::DateTimeToBinaryString(date), DateTime());
        EXPECT_EQ(back.Ticks(), date.Ticks());
        EXPECT_EQ(back.Kind(), kind);
    }
}

TEST(DateTimeUtils, MissingOrDamagedTextGivesTheDefault) {
    const DateTime fallback(2020, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);
    // The parser takes the whole text or nothing, and even a leading space fails.
    // 9223372036854775808 is one more than a signed 64-bit number holds; the last text fits that
    // range but lies one tick past the latest date.
    for (const char* text : {"", "abc", "12x", " 12", "9223372036854775808", "4611686018427387904999",
                             // ticks beyond 9999-12-31
                             "3155378976000000000"}) {
        const DateTime read = DateTimeUtils::DateTimeFromBinaryString(text, fallback);
        EXPECT_EQ(read.Ticks(), fallback.Ticks()) << '"' << text << '"';
        EXPECT_EQ(read.Kind(), fallback.Kind()) << '"' << text << '"';
    }
}

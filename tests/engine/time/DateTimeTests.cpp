/*
 * Checks a calendar date stored as a count of 100 ns ticks since 0001-01-01 together with a kind:
 * unspecified, UTC or local. The tests go from the packed 64-bit form through calendar fields,
 * arithmetic and Unix time to text formatting and parsing. Create, FromBinary and the parsers
 * report bad input as an empty optional, whereas arithmetic clamps to the valid range. Equality
 * ignores the kind, so tests that care about it compare Kind separately.
 */
#include "engine/time/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

TEST(DateTimeTests, BinaryRoundTripKeepsTicksAndKind) {
    // The list covers both ends of the range, all three kinds and a leap day. The last entry
    // combines the largest tick count with the local kind, where ticks and kind bits come closest
    // to colliding.
    const std::vector<DateTime> dates = {
        DateTime::MinValue(),
        DateTime::MaxValue(),
        DateTime(2026, 1, 1, 12, 0, 0, 0, DateTimeKind::Utc),
        DateTime(1994, 11, 6, 8, 49, 37, 123, DateTimeKind::Local),
        DateTime(2000, 2, 29, 23, 59, 59, 999, DateTimeKind::Unspecified),
        DateTime(DateTime::kMaxTicks, DateTimeKind::Local),
    };
    for (const DateTime& date : dates) {
        const std::optional<DateTime> back = DateTime::FromBinary(date.ToBinary());
        ASSERT_TRUE(back.has_value()) << date.ToIsoString();
        EXPECT_EQ(back->Ticks(), date.Ticks());
        EXPECT_EQ(back->Kind(), date.Kind());
    }
}

TEST(DateTimeTests, BinaryLayoutPutsKindInTopTwoBits) {
    // 2026-01-01T00:00:00 is 639,028,224,000,000,000 ticks after 0001-01-01.
    const DateTime date(2026, 1, 1);
    EXPECT_EQ(date.Ticks(), 639'028'224'000'000'000);
    // An unspecified date has kind bits 00, so its packed form equals its tick count.
    EXPECT_EQ(date.ToBinary(), 639'028'224'000'000'000);
    // The shift binds tighter than the bitwise or: bit 62 is set first, then the ticks fill the
    // bits below it.
    EXPECT_EQ(date.WithKind(DateTimeKind::Utc).ToBinary(),
              static_cast<int64_t>(uint64_t{1} << 62 | 639'028'224'000'000'000));
    // Local sets the sign bit; the stored decimal text of a local date is negative.
    EXPECT_LT(date.WithKind(DateTimeKind::Local).ToBinary(), 0);
    EXPECT_EQ(DateTime::MinValue().ToBinary(), 0);

    // Kind bits 3 read as local; ticks past the last valid instant are rejected.
    const int64_t kindThree = static_cast<int64_t>(uint64_t{3} << 62 | 42);
    ASSERT_TRUE(DateTime::FromBinary(kindThree).has_value());
    EXPECT_EQ(DateTime::FromBinary(kindThree)->Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::FromBinary(kindThree)->Ticks(), 42);
    // One tick too many still lies below bit 62, so the range check must reject it and not the
    // kind bits.
    EXPECT_FALSE(DateTime::FromBinary(DateTime::kMaxTicks + 1).has_value());
    // -1 has all bits set: the kind reads 3 and the ticks 2^62 - 1, which is beyond the maximum.
    EXPECT_FALSE(DateTime::FromBinary(-1).has_value());
}

TEST(DateTimeTests, CalendarFieldsAcrossLeapRules) {
    struct Case {
        int year, month, day;
        engine::DayOfWeek weekday;
        int dayOfYear;
    };
    // Day 310 is the 304 days of January to October 1994 plus 6. 2000 is a leap year because 400
    // divides it, so February 29 is day 31 + 29 = 60, and the last day of 2024 is 366.
    const std::vector<Case> cases = {
        {1, 1, 1, engine::DayOfWeek::Monday, 1},
        {1994, 11, 6, engine::DayOfWeek::Sunday, 310},
        {1970, 1, 1, engine::DayOfWeek::Thursday, 1},
        {2000, 2, 29, engine::DayOfWeek::Tuesday, 60},
        {2024, 12, 31, engine::DayOfWeek::Tuesday, 366},
        {2026, 1, 1, engine::DayOfWeek::Thursday, 1},
        {9999, 12, 31, engine::DayOfWeek::Friday, 365},
    };
    for (const Case& c : cases) {
        // The time of day is deliberately not midnight: it must not shift the calendar fields, and
        // Date has to drop it.
        const DateTime date(c.year, c.month, c.day, 13, 45, 30, 250);
        EXPECT_EQ(date.Year(), c.year);
        EXPECT_EQ(date.Month(), c.month);
        EXPECT_EQ(date.Day(), c.day);
        EXPECT_EQ(date.Hour(), 13);
        EXPECT_EQ(date.Minute(), 45);
        EXPECT_EQ(date.Second(), 30);
        EXPECT_EQ(date.Millisecond(), 250);
        EXPECT_EQ(date.DayOfWeek(), c.weekday) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(date.DayOfYear(), c.dayOfYear);
        EXPECT_EQ(date.Date(), DateTime(c.year, c.month, c.day));
    }
}

TEST(DateTimeTests, InvalidComponentsAreRejected) {
    // 1900 is divisible by 100 but not by 400, so it has no February 29.
    EXPECT_FALSE(DateTime::Create(1900, 2, 29).has_value());
    EXPECT_FALSE(DateTime::Create(2023, 4, 31).has_value());
    EXPECT_FALSE(DateTime::Create(0, 1, 1).has_value());
    EXPECT_FALSE(DateTime::Create(10000, 1, 1).has_value());
    EXPECT_FALSE(DateTime::Create(2026, 13, 1).has_value());
    EXPECT_FALSE(DateTime::Create(2026, 1, 1, 24).has_value());
    EXPECT_FALSE(DateTime::Create(2026, 1, 1, 0, 60).has_value());
    EXPECT_FALSE(DateTime::Create(2026, 1, 1, 0, 0, 0, 1000).has_value());
    // The constructor cannot return an empty result, so an impossible date becomes MinValue.
    EXPECT_EQ(DateTime(2026, 2, 30), DateTime::MinValue());
}

TEST(DateTimeTests, ArithmeticAndDifferences) {
    const DateTime now(2026, 3, 1, 0, 30, 0, 0, DateTimeKind::Utc);
    const DateTime dayBefore = now - TimeSpan::FromHours(24);
    EXPECT_EQ(dayBefore, DateTime(2026, 2, 28, 0, 30, 0));
    EXPECT_EQ(dayBefore.Kind(), DateTimeKind::Utc);
    // 00:30 plus five and a half hours is 06:00, so the fraction of an hour has to count.
    EXPECT_EQ(now.AddHours(5.5).Hour(), 6);
    // 36 hours before March 1, 00:30 is February 27, 12:30, as 2026 has no leap day.
    EXPECT_EQ(now.AddDays(-1.5), DateTime(2026, 2, 27, 12, 30, 0));

    // Whole-second differences truncate toward zero in both directions.
    const DateTime later = now + TimeSpan::FromMilliseconds(1900);
    EXPECT_EQ((later - now).WholeSeconds(), 1);
    EXPECT_EQ((now - later).WholeSeconds(), -1);
    // From January 1, 23:00 to January 3, 00:00 is 25 hours, hence one whole day although the
    // calendar dates are two apart.
    EXPECT_EQ((DateTime(2026, 1, 3) - DateTime(2026, 1, 1, 23)).Days(), 1);

    // Comparison ignores the kind.
    EXPECT_EQ(now, now.WithKind(DateTimeKind::Local));
    EXPECT_LT(dayBefore, now);

    // Stepping past either end clamps instead of wrapping.
    EXPECT_EQ(DateTime::MinValue() - TimeSpan::FromDays(1), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue() + TimeSpan::FromDays(1), DateTime::MaxValue());
    EXPECT_EQ(now + TimeSpan(INT64_MAX), DateTime::MaxValue());
    // INT64_MIN has no positive counterpart in 64 bits, so subtraction cannot simply negate the
    // span and add it.
    EXPECT_EQ(now - TimeSpan(INT64_MIN), DateTime::MaxValue());
}

TEST(DateTimeTests, UnixMillisecondsRoundTrip) {
    EXPECT_EQ(DateTime::FromUnixMilliseconds(0), DateTime(1970, 1, 1));
    EXPECT_EQ(DateTime::FromUnixMilliseconds(0).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(1'767'225'600'123), DateTime(2026, 1, 1, 0, 0, 0, 123));
    EXPECT_EQ(DateTime(2026, 1, 1, 0, 0, 0, 123).ToUnixMilliseconds(), 1'767'225'600'123);
    // Before 1970 the value rounds down to the earlier millisecond.
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 999).ToUnixMilliseconds(), -1);
    // A single tick before 1970 is a tiny fraction of a millisecond; truncating toward zero would
    // give 0, rounding down gives -1.
    EXPECT_EQ((DateTime(1970, 1, 1) - TimeSpan(1)).ToUnixMilliseconds(), -1);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(INT64_MIN), DateTime::MinValue());
    // Values far outside the calendar clamp to its ends, so the multiplication from milliseconds
    // to ticks must not overflow.
    EXPECT_EQ(DateTime::FromUnixMilliseconds(INT64_MAX).Year(), 9999);
}

TEST(DateTimeTests, FormatPatterns) {
    // Single-digit fields and 7 ms make missing zero padding visible.
    const DateTime date(2026, 7, 4, 9, 5, 3, 7);
    struct Case {
        const char* pattern;
        const char* expected;
    };
    // A backslash makes the next character literal, so the first h in "HH\\hmm" is printed and not
    // read as an hour.
    const std::vector<Case> cases = {
        {"yyyy-MM-ddTHH:mm:ss", "2026-07-04T09:05:03"},
        {"yyyyMMdd", "20260704"},
        {"HH:mm:ss.fff", "09:05:03.007"},
        {"dd/MM/yyyy", "04/07/2026"},
        {"HH\\hmm", "09h05"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(date.Format(c.pattern), c.expected) << c.pattern;
    }
    EXPECT_EQ(DateTime::MinValue().ToIsoString(), "0001-01-01T00:00:00");
    EXPECT_EQ(DateTime(987, 6, 5).ToDateStamp(), "09870605");
}

TEST(DateTimeTests, ParseIso) {
    const std::optional<DateTime> plain = DateTime::ParseIso("2026-07-04T09:05:03");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(*plain, DateTime(2026, 7, 4, 9, 5, 3));
    EXPECT_EQ(plain->Kind(), DateTimeKind::Unspecified);
    const std::optional<DateTime> utc = DateTime::ParseIso("2026-01-01T12:00:00Z");
    ASSERT_TRUE(utc.has_value());
    EXPECT_EQ(utc->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::ParseIso(DateTime(2001, 12, 31, 23, 59, 58).ToIsoString()), DateTime(2001, 12, 31, 23, 59, 58));

    // The layout is fixed: every field has its full width, T separates date and time, and the one
    // accepted suffix is a single Z. The year "+026" has the right width but holds a sign, which a
    // lenient number reader would accept.
    for (const char* bad : {"", "2026-07-04", "2026-07-04 09:05:03", "2026-7-04T09:05:03", "2026-02-30T00:00:00",
                            "2026-07-04T24:00:00", "2026-07-04T09:05:03ZZ", "2026-07-04T09:05:03+01:00",
                            "+026-07-04T09:05:03", "2026-07-04T09:05:3"}) {
        EXPECT_FALSE(DateTime::ParseIso(bad).has_value()) << bad;
    }
}

TEST(DateTimeTests, ParseHttpDateAllThreeForms) {
    const DateTime expected(1994, 11, 6, 8, 49, 37, 0, DateTimeKind::Utc);
    // The forms differ in day name, separators and year width; the third pads a one-digit day with
    // a space and names no zone, yet still yields UTC. Surrounding spaces and line ends are
    // ignored.
    for (const char* text : {"Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
                             "Sun Nov  6 08:49:37 1994", "  Sun, 06 Nov 1994 08:49:37 GMT\r\n"}) {
        const std::optional<DateTime> parsed = DateTime::ParseHttpDate(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, expected) << text;
        EXPECT_EQ(parsed->Kind(), DateTimeKind::Utc);
    }
    EXPECT_EQ(DateTime::ParseHttpDate("Thu, 01 Jan 2026 00:00:00 GMT"), DateTime(2026, 1, 1));
    // The two-digit year 26 means 2026, while 94 above means 1994, so the century is not a
    // constant.
    EXPECT_EQ(DateTime::ParseHttpDate("Thursday, 01-Jan-26 00:00:00 GMT"), DateTime(2026, 1, 1));
    EXPECT_EQ(DateTime::ParseHttpDate("Thu Feb 29 23:59:59 2024"), DateTime(2024, 2, 29, 23, 59, 59));
}

TEST(DateTimeTests, ParseHttpDateRejectsMalformedText) {
    // After the first two, each text departs from a valid form in one respect, and the failure
    // message prints the text to show which rule was lost.
    for (const char* bad : {
             "",
             "garbage",
             "Mon, 06 Nov 1994 08:49:37 GMT",      // wrong weekday
             "Sun, 06 Nov 1994 08:49:37 PST",      // not universal time
             "Sun, 06 Nov 1994 08:49:37",          // no zone
             "Sun, 31 Nov 1994 08:49:37 GMT",      // no such day
             "Sun, 06 Foo 1994 08:49:37 GMT",      // no such month
             "Sun, 06 Nov 1994 25:49:37 GMT",      // no such hour
             "Sun, 6 Nov 1994 08:49:37 GMT",       // day needs two digits
             "Sun, 06 Nov 94 08:49:37 GMT",        // year needs four digits here
             "Sun, 06-Nov-94 08:49:37 GMT",        // the dashed form needs the long day name
             "Sun Nov  6 08:49:37 1994 GMT",       // asctime has no zone
             "Sun, 06 Nov 1994 08:49:37 GMT junk",
             "Sun, 06 Nov 1994 08:49 GMT",
         }) {
        EXPECT_FALSE(DateTime::ParseHttpDate(bad).has_value()) << bad;
    }
}

}  // namespace

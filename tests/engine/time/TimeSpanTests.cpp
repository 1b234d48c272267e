/*
 * Checks a signed duration counted in 100 ns ticks: building it from floating-point units,
 * splitting it into components and printing it. Values out of range saturate at the 64-bit limits.
 */
#include "engine/time/TimeSpan.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::TimeSpan;

TEST(TimeSpanTests, FactoriesRoundToTicksAndSaturate) {
    EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15'000'000);
    EXPECT_EQ(TimeSpan::FromHours(5.5).TotalMinutes(), 330.0);
    EXPECT_EQ(TimeSpan::FromDays(-1).Ticks(), -TimeSpan::kTicksPerDay);
    // One tick is 0.0001 ms, so 0.00004 ms is 0.4 ticks and rounds to 0, while 0.00006 ms is 0.6
    // and rounds to 1.
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.00004).Ticks(), 0);
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.00006).Ticks(), 1);
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")).Ticks(), 0);
    EXPECT_EQ(TimeSpan::FromDays(1e300).Ticks(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(TimeSpan::FromDays(-std::numeric_limits<double>::infinity()).Ticks(),
              std::numeric_limits<int64_t>::min());
}

TEST(TimeSpanTests, ComponentsAndWholeSecondsTruncateTowardZero) {
    // Each component carries the sign of the whole: the 1.9 s part splits into -1 s and -900 ms.
    const TimeSpan span = -(TimeSpan::FromDays(1) + TimeSpan::FromHours(2) + TimeSpan::FromMilliseconds(1900));
    EXPECT_EQ(span.Days(), -1);
    EXPECT_EQ(span.Hours(), -2);
    EXPECT_EQ(span.Seconds(), -1);
    EXPECT_EQ(span.Milliseconds(), -900);
    EXPECT_EQ(TimeSpan::FromSeconds(-1.9).WholeSeconds(), -1);
    EXPECT_EQ(TimeSpan::FromSeconds(1.9).WholeSeconds(), 1);
    EXPECT_EQ(span.Duration(), -span);
}

TEST(TimeSpanTests, TextForms) {
    struct Case {
        TimeSpan span;
        const char* text;
        const char* clock;
    };
    // ToString puts days before a dot and adds seven fraction digits when there is a fraction;
    // ToClockString drops sign, days and fraction. The smallest value cannot be negated in 64
    // bits, so its digits need another route.
    const std::vector<Case> cases = {
        {TimeSpan(), "00:00:00", "00:00:00"},
        {TimeSpan::FromHours(5.5), "05:30:00", "05:30:00"},
        {TimeSpan::FromHours(-3), "-03:00:00", "03:00:00"},
        {TimeSpan::FromHours(26) + TimeSpan::FromSeconds(5), "1.02:00:05", "02:00:05"},
        {TimeSpan::FromSeconds(1.5), "00:00:01.5000000", "00:00:01"},
        {TimeSpan(std::numeric_limits<int64_t>::min()), "-10675199.02:48:05.4775808", "02:48:05"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.span.ToString(), c.text);
        EXPECT_EQ(c.span.ToClockString(), c.clock);
    }
}

}  // namespace

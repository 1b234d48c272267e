/*
 * Drives a settable clock from its default start through text and offset settings to a million
 * frame advances. Rejected settings must leave the earlier time and offset in place, and advances
 * must add up in whole ticks, so two clocks fed the same deltas stay equal.
 */
#include "engine/time/VirtualClock.h"

#include <gtest/gtest.h>

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

TEST(VirtualClockTests, DefaultStartAndOffset) {
    const engine::VirtualClock clock;
    EXPECT_EQ(clock.UtcNow(), DateTime(2026, 1, 1, 12, 0, 0));
    EXPECT_EQ(clock.UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(clock.UtcOffset(), TimeSpan());
    EXPECT_EQ(clock.LocalNow().Kind(), DateTimeKind::Local);
}

TEST(VirtualClockTests, StartAndOffsetFromSettings) {
    engine::VirtualClock clock;
    ASSERT_TRUE(clock.SetUtcNowFromText("2030-06-15T23:30:00Z"));
    ASSERT_TRUE(clock.SetOffsetHours(5.5));
    EXPECT_EQ(clock.UtcOffset().TotalHours(), 5.5);
    // 23:30 plus 5 h 30 min crosses midnight, so the local date is the 16th.
    EXPECT_EQ(clock.LocalNow(), DateTime(2030, 6, 16, 5, 0, 0));

    EXPECT_FALSE(clock.SetUtcNowFromText("tomorrow"));
    // Well formed, but June has 30 days.
    EXPECT_FALSE(clock.SetUtcNowFromText("2030-06-31T00:00:00Z"));
    EXPECT_FALSE(clock.SetOffsetHours(15.0));
    EXPECT_EQ(clock.UtcNow(), DateTime(2030, 6, 15, 23, 30, 0));
    EXPECT_EQ(clock.UtcOffset().TotalHours(), 5.5);
}

TEST(VirtualClockTests, AdvanceIsExactAndReproducible) {
    engine::VirtualClock a;
    engine::VirtualClock b;
    // At 10,000,000 ticks per second, 0.0166667 s is 166,667 ticks.
    for (int frame = 0; frame < 1'000'000; ++frame) {
        a.Advance(0.0166667);
        b.Advance(0.0166667);
    }
    // Each frame is exactly 166,667 ticks.
    EXPECT_EQ(a.UtcNow() - DateTime(2026, 1, 1, 12, 0, 0), TimeSpan(166'667LL * 1'000'000));
    EXPECT_EQ(a.UtcNow(), b.UtcNow());

    const DateTime before = a.UtcNow();
    // Negative and NaN deltas leave the time where it was.
    a.Advance(-1.0);
    a.Advance(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(a.UtcNow(), before);
}

}  // namespace

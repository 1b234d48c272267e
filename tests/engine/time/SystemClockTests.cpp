#include "engine/time/SystemClock.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using engine::DateTime;
using engine::TimeSpan;

// Sets TZ for one test and puts the previous zone back afterwards.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            mOld = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (mOld) {
            setenv("TZ", mOld->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> mOld;
};

TEST(SystemClockTests, UtcNowAgreesWithTheCLibrary) {
    const engine::SystemClock clock;
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    const DateTime now = clock.UtcNow();
    const int64_t after = static_cast<int64_t>(std::time(nullptr));
    EXPECT_EQ(now.Kind(), engine::DateTimeKind::Utc);
    EXPECT_GE(now.ToUnixMilliseconds() / 1000, before);
    EXPECT_LE(now.ToUnixMilliseconds() / 1000, after);
}

TEST(SystemClockTests, OffsetFollowsTheTimeZone) {
    const engine::SystemClock clock;
    struct Case {
        const char* zone;
        double hours;
    };
    for (const Case& c : {Case{"UTC0", 0.0}, Case{"IST-5:30", 5.5}, Case{"EST5", -5.0}, Case{"NPT-5:45", 5.75}}) {
        const ScopedTimeZone zone(c.zone);
        EXPECT_DOUBLE_EQ(clock.UtcOffset().TotalHours(), c.hours) << c.zone;
        const TimeSpan localMinusUtc = clock.LocalNow() - clock.UtcNow();
        EXPECT_NEAR(localMinusUtc.TotalHours(), c.hours, 0.01) << c.zone;
    }
}

TEST(SystemClockTests, OffsetIsDaylightSavingAware) {
    // A zone that is on summer time the whole year except one day cannot be told apart from a
    // fixed zone, so compare against the C library for this instant.
    const engine::SystemClock clock;
    const ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ASSERT_NE(localtime_r(&now, &local), nullptr);
    EXPECT_DOUBLE_EQ(clock.UtcOffset().TotalHours(), local.tm_isdst > 0 ? 2.0 : 1.0);
}

}  // namespace

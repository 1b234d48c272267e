#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace engine {

// A signed duration in 100-ns ticks, the unit of DateTime. Plain value type.
class TimeSpan {
public:
    static constexpr int64_t kTicksPerMillisecond = 10'000;
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : mTicks(ticks) {}

    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    // Fractional values are rounded to the nearest tick; NaN gives zero and values beyond the
    // range saturate, so bad input never overflows.
    static TimeSpan FromMilliseconds(double milliseconds);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromDays(double days);

    constexpr int64_t Ticks() const { return mTicks; }
    double TotalMilliseconds() const { return static_cast<double>(mTicks) / kTicksPerMillisecond; }
    double TotalSeconds() const { return static_cast<double>(mTicks) / kTicksPerSecond; }
    double TotalMinutes() const { return static_cast<double>(mTicks) / kTicksPerMinute; }
    double TotalHours() const { return static_cast<double>(mTicks) / kTicksPerHour; }
    double TotalDays() const { return static_cast<double>(mTicks) / kTicksPerDay; }
    // Whole seconds, truncated toward zero: -1.9 s gives -1.
    constexpr int64_t WholeSeconds() const { return mTicks / kTicksPerSecond; }

    // Components, each carrying the sign of the span: -1 d 2 h gives Days -1, Hours -2.
    constexpr int64_t Days() const { return mTicks / kTicksPerDay; }
    constexpr int Hours() const { return static_cast<int>(mTicks / kTicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(mTicks / kTicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(mTicks / kTicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(mTicks / kTicksPerMillisecond % 1000); }

    TimeSpan Duration() const;

    // "[-][d.]hh:mm:ss[.fffffff]", e.g. "05:30:00", "-1.02:00:00", "00:00:01.5000000".
    std::string ToString() const;
    // "hh:mm:ss" of the hour, minute and second components without sign: hours wrap at 24.
    std::string ToClockString() const;

    constexpr TimeSpan operator-() const { return TimeSpan(-mTicks); }
    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(mTicks + other.mTicks); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(mTicks - other.mTicks); }
    constexpr TimeSpan& operator+=(TimeSpan other) {
        mTicks += other.mTicks;
        return *this;
    }
    constexpr TimeSpan& operator-=(TimeSpan other) {
        mTicks -= other.mTicks;
        return *this;
    }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    int64_t mTicks = 0;
};

}  // namespace engine

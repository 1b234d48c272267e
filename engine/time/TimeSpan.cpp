/*
 * Builds spans from fractional units and prints them as text. The factories share FromUnits, which
 * rounds and limits the value, while the printing methods split the tick count into clock fields.
 */
#include "engine/time/TimeSpan.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {
namespace {

TimeSpan FromUnits(double value, int64_t ticksPerUnit) {
    // NaN fails both limit comparisons below and would otherwise reach llround.
    if (std::isnan(value)) {
        return TimeSpan();
    }
    const double ticks = value * static_cast<double>(ticksPerUnit);
    // 2^63 is exactly representable; anything at or past it would overflow llround.
    constexpr double kLimit = 9.2233720368547758e18;
    // Infinities are caught by these limits as well and saturate.
    if (ticks >= kLimit) {
        return TimeSpan(std::numeric_limits<int64_t>::max());
    }
    if (ticks <= -kLimit) {
        return TimeSpan(std::numeric_limits<int64_t>::min());
    }
    return TimeSpan(std::llround(ticks));
}

}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) { return FromUnits(milliseconds, kTicksPerMillisecond); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return FromUnits(seconds, kTicksPerSecond); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return FromUnits(minutes, kTicksPerMinute); }
TimeSpan TimeSpan::FromHours(double hours) { return FromUnits(hours, kTicksPerHour); }
TimeSpan TimeSpan::FromDays(double days) { return FromUnits(days, kTicksPerDay); }

TimeSpan TimeSpan::Duration() const {
    // The lowest value has no positive counterpart, so its magnitude is cut to the maximum, one
    // tick short.
    if (mTicks == std::numeric_limits<int64_t>::min()) {
        return TimeSpan(std::numeric_limits<int64_t>::max());
    }
    return TimeSpan(mTicks < 0 ? -mTicks : mTicks);
}

std::string TimeSpan::ToString() const {
    // Work on the magnitude as unsigned so the most negative span prints instead of overflowing.
    const bool negative = mTicks < 0;
    // Adding 1 before negating keeps the lowest value in range; the 1 is put back once unsigned,
    // giving 2^63.
    const uint64_t magnitude =
        negative ? static_cast<uint64_t>(-(mTicks + 1)) + 1 : static_cast<uint64_t>(mTicks);
    const uint64_t days = magnitude / kTicksPerDay;
    const uint64_t hours = magnitude / kTicksPerHour % 24;
    const uint64_t minutes = magnitude / kTicksPerMinute % 60;
    const uint64_t seconds = magnitude / kTicksPerSecond % 60;
    const uint64_t fraction = magnitude % kTicksPerSecond;

    char buffer[64];
    int length = 0;
    if (negative) {
        buffer[length++] = '-';
    }
    // Days are printed only when present, so 26 hours gives "1.02:00:00".
    if (days > 0) {
        length += std::snprintf(buffer + length, sizeof(buffer) - length, "%llu.",
                                static_cast<unsigned long long>(days));
    }
    length += std::snprintf(buffer + length, sizeof(buffer) - length, "%02llu:%02llu:%02llu",
                            static_cast<unsigned long long>(hours), static_cast<unsigned long long>(minutes),
                            static_cast<unsigned long long>(seconds));
    if (fraction > 0) {
        // Padded to seven digits because the fraction counts ticks: a single tick must print as
        // ".0000001".
        std::snprintf(buffer + length, sizeof(buffer) - length, ".%07llu", static_cast<unsigned long long>(fraction));
    }
    return buffer;
}

std::string TimeSpan::ToClockString() const {
    char buffer[40];
    // Each component carries the span's sign, so each is made positive separately: -90 minutes
    // gives -1 and -30, printed as "01:30:00". Whole days are dropped.
    std::snprintf(buffer, sizeof(buffer), "%02d:%02d:%02d", std::abs(Hours()), std::abs(Minutes()),
                  std::abs(Seconds()));
    return buffer;
}

}  // namespace engine

/*
 * Holds a simulated UTC instant that changes only through explicit calls; the hour offset is
 * stored apart, so setting it leaves the instant alone.
 */
#include "engine/time/VirtualClock.h"

#include <cmath>

namespace engine {

VirtualClock::VirtualClock() { (void)SetUtcNowFromText(kDefaultStart); }

bool VirtualClock::SetUtcNowFromText(std::string_view text) {
    const std::optional<DateTime> parsed = DateTime::ParseIso(text);
    if (!parsed) {
        return false;
    }
    SetUtcNow(*parsed);
    return true;
}

bool VirtualClock::SetOffsetHours(double hours) {
    // NaN compares false with everything, so the range test alone would let it through.
    if (!std::isfinite(hours) || std::fabs(hours) > kMaxOffsetHours) {
        return false;
    }
    mOffset = TimeSpan::FromHours(hours);
    return true;
}

void VirtualClock::Advance(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) {
        return;
    }
    mNow += TimeSpan::FromSeconds(seconds);
}

}  // namespace engine

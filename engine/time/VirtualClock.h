#pragma once

#include <string_view>

#include "engine/time/Clock.h"

namespace engine {

// A clock that only moves when told to: the headless loop advances it by exactly one frame per
// frame, so dates and timers repeat bit for bit from run to run.
class VirtualClock final : public Clock {
public:
    static constexpr std::string_view kDefaultStart = "2026-01-01T12:00:00Z";
    static constexpr double kMaxOffsetHours = 14.0;

    VirtualClock();

    DateTime UtcNow() const override { return mNow; }
    TimeSpan UtcOffset() const override { return mOffset; }

    void SetUtcNow(DateTime utc) { mNow = utc.WithKind(DateTimeKind::Utc); }
    // "YYYY-MM-DDTHH:MM:SSZ" (the "Z" may be left out; the text is universal time either way).
    // Leaves the clock unchanged and returns false on any other text.
    [[nodiscard]] bool SetUtcNowFromText(std::string_view text);
    // Fractional hours (5.5 for +05:30); non-finite or beyond ±14 h is refused.
    [[nodiscard]] bool SetOffsetHours(double hours);
    // Negative or non-finite steps are ignored. The step is rounded to whole ticks once, so the
    // same sequence of steps always lands on the same instant.
    void Advance(double seconds);

private:
    DateTime mNow;
    TimeSpan mOffset;
};

}  // namespace engine

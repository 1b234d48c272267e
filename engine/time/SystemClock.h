#pragma once

#include "engine/time/Clock.h"

namespace engine {

// The real clock of the machine, for the windowed game.
class SystemClock final : public Clock {
public:
    DateTime UtcNow() const override;
    // Read from the C library's local time zone for the current instant, so it follows daylight
    // saving changes while the game runs.
    TimeSpan UtcOffset() const override;
};

}  // namespace engine

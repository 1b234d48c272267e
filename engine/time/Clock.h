#pragma once

#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

namespace engine {

// The device's wall clock as the game sees it. The app owns one (system or virtual) and hands it
// to whoever needs dates; nothing reads the system time behind its back.
class Clock {
public:
    virtual ~Clock() = default;
    // Universal time now, kind Utc.
    virtual DateTime UtcNow() const = 0;
    // The device's current offset from universal time (local = universal + offset).
    virtual TimeSpan UtcOffset() const = 0;
    // UtcNow shifted by UtcOffset, kind Local.
    virtual DateTime LocalNow() const;
};

}  // namespace engine

/*
 * Derives local time from the two readings a concrete clock supplies.
 */
#include "engine/time/Clock.h"

namespace engine {

DateTime Clock::LocalNow() const { return (UtcNow() + UtcOffset()).WithKind(DateTimeKind::Local); }

}  // namespace engine

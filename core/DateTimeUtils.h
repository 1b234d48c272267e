#pragma once

#include "engine/time/DateTime.h"

#include <string>
#include <string_view>

// Timestamps in the preferences store: the decimal text of the date's 64-bit binary form (ticks in
// the low 62 bits, the kind in the top two), so a local date is stored as a negative number.
class DateTimeUtils {
public:
    [[nodiscard]] static std::string DateTimeToBinaryString(const engine::DateTime& date);
    // The default for an empty text; also for a text that is not a whole decimal 64-bit number or
    // whose ticks lie outside the calendar (a damaged store must not stop the game).
    [[nodiscard]] static engine::DateTime DateTimeFromBinaryString(std::string_view text,
                                                                   const engine::DateTime& defaultValue);
};

#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/time/DateTimeKind.h"
#include "engine/time/TimeSpan.h"

namespace engine {

enum class DayOfWeek : uint8_t { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A calendar instant in 100-ns ticks since 0001-01-01 00:00:00 (proleptic Gregorian), with a
// kind telling universal, local or unspecified time. The kind is a label only: arithmetic and
// comparison look at the ticks alone. Valid range: 0001-01-01 to 9999-12-31 23:59:59.9999999.
class DateTime {
public:
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    static constexpr std::string_view kIsoPattern = "yyyy-MM-ddTHH:mm:ss";
    static constexpr std::string_view kDateStampPattern = "yyyyMMdd";

    // The minimum date, 0001-01-01 00:00:00, unspecified.
    constexpr DateTime() = default;
    // Ticks outside the valid range are clamped into it.
    constexpr DateTime(int64_t ticks, DateTimeKind kind)
        : mTicks(ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks)), mKind(kind) {}
    // An invalid date or time (month 13, 30 February, hour 24...) gives MinValue; use Create to
    // tell the two apart.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);
    [[nodiscard]] static std::optional<DateTime> Create(int year, int month, int day, int hour = 0, int minute = 0,
                                                        int second = 0, int millisecond = 0,
                                                        DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return DateTime(); }
    static constexpr DateTime MaxValue() { return DateTime(kMaxTicks, DateTimeKind::Unspecified); }

    // Ticks in the low 62 bits, the kind in the top two (so a local date gives a negative value).
    int64_t ToBinary() const;
    // Empty when the ticks are out of range. The kind bits 3 read as local.
    [[nodiscard]] static std::optional<DateTime> FromBinary(int64_t value);

    // Universal time; values before 1970 are negative, rounding toward the earlier millisecond.
    static DateTime FromUnixMilliseconds(int64_t milliseconds);
    int64_t ToUnixMilliseconds() const;

    constexpr int64_t Ticks() const { return mTicks; }
    constexpr DateTimeKind Kind() const { return mKind; }
    DateTime WithKind(DateTimeKind kind) const { return DateTime(mTicks, kind); }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfYear() const;
    engine::DayOfWeek DayOfWeek() const;
    // Midnight of the same day, same kind.
    DateTime Date() const;
    TimeSpan TimeOfDay() const;

    static bool IsLeapYear(int year);
    // 0 for a month outside 1..12.
    static int DaysInMonth(int year, int month);

    DateTime AddDays(double days) const { return *this + TimeSpan::FromDays(days); }
    DateTime AddHours(double hours) const { return *this + TimeSpan::FromHours(hours); }
    DateTime AddMinutes(double minutes) const { return *this + TimeSpan::FromMinutes(minutes); }
    DateTime AddSeconds(double seconds) const { return *this + TimeSpan::FromSeconds(seconds); }
    DateTime AddMilliseconds(double milliseconds) const { return *this + TimeSpan::FromMilliseconds(milliseconds); }

    // Results past either end of the range are clamped to it.
    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const;
    TimeSpan operator-(DateTime other) const { return TimeSpan(mTicks - other.mTicks); }
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
    constexpr bool operator==(const DateTime& other) const { return mTicks == other.mTicks; }
    constexpr std::strong_ordering operator<=>(const DateTime& other) const { return mTicks <=> other.mTicks; }

    // Tokens yyyy, MM, dd, HH, mm, ss and fff (milliseconds); a backslash makes the next
    // character literal; every other character is copied.
    std::string Format(std::string_view pattern) const;
    std::string ToIsoString() const { return Format(kIsoPattern); }
    std::string ToDateStamp() const { return Format(kDateStampPattern); }

    // Exactly "yyyy-MM-ddTHH:mm:ss", unspecified kind; a trailing "Z" makes it universal.
    [[nodiscard]] static std::optional<DateTime> ParseIso(std::string_view text);
    // An HTTP Date header value in any of its three forms, as universal time:
    // "Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994".
    // The weekday must match the date.
    [[nodiscard]] static std::optional<DateTime> ParseHttpDate(std::string_view text);

private:
    int64_t mTicks = 0;
    DateTimeKind mKind = DateTimeKind::Unspecified;
};

}  // namespace engine

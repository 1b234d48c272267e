/*
 * Converts between the tick count a DateTime stores and calendar fields, and reads and writes
 * dates as text. Field values pass through Create, which checks their ranges before DaysFromCivil
 * turns the date into a day number; the getters and Format go back through CivilOf. The text
 * parsers move a Reader across the input piece by piece, giving up at the first mismatch, and
 * leave the range checks to Create. Failure is reported as an empty optional, whereas arithmetic
 * and Unix time clamp to the valid range.
 */
#include "engine/time/DateTime.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

// Days from 0001-01-01, where ticks start, to 1970-01-01, where the civil helpers start. Times
// kTicksPerDay it equals kUnixEpochTicks, so the two constants must stay in agreement.
constexpr int64_t kDaysTo1970 = 719'162;
// kMaxTicks is below 2^62, so every valid tick count fits in these bits and leaves the top two for
// the kind.
constexpr uint64_t kTicksMask = (uint64_t{1} << 62) - 1;

struct CivilDate {
    int year;
    int month;
    int day;
};

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int year, int month, int day) {
    // Years are counted from March here, which puts the leap day last, so January and February
    // belong to the year before.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first to make it round down.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // Days since 1 March. For 1 January the month index is 10, giving (1530 + 2) / 5 = 306, the
    // combined length of March to December.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // A 400-year era has 146097 days, and 719468 is the distance from 0000-03-01 to 1970-01-01.
    return era * 146097 + dayOfEra - 719468;
}

// The inverse of DaysFromCivil, using the same March-based years and 400-year eras.
CivilDate CivilFromDays(int64_t days) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 gives whole years. Day 1460,
    // a 29 February, becomes 1459 / 365 = 3 and stays in year 3; without the correction it would
    // fall into year 4.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Undoes the month formula: day 306 gives 1532 / 153 = 10, which the lines below turn into
    // month 1, day 1.
    const int64_t monthPrime = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthPrime + 2) / 5 + 1);
    const int month = static_cast<int>(monthPrime < 10 ? monthPrime + 3 : monthPrime - 9);
    // January and February close the March-based year, so their calendar year is one higher.
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

// Ticks are never negative in a DateTime, so the plain division rounds down to the start of the
// day.
CivilDate CivilOf(int64_t ticks) { return CivilFromDays(ticks / TimeSpan::kTicksPerDay - kDaysTo1970); }

constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// The order matches the DayOfWeek values, because HttpResult compares an index from these tables
// with DayOfWeek().
constexpr std::array<std::string_view, 7> kDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 7> kLongDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                           "Thursday", "Friday", "Saturday"};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts are needed because tolower is undefined for negative char values, which bytes
        // above 127 can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// A small cursor over the text being parsed; every read reports failure instead of throwing.
class Reader {
public:
    // Keeps a view, not a copy, so the text must outlive the reader and the words taken from it.
    explicit Reader(std::string_view text) : mText(text) {}

    bool AtEnd() const { return mPos == mText.size(); }
    // Moves on only when the character matches, so callers can also use it to test for an optional
    // character.
    bool Literal(char c) {
        if (mPos < mText.size() && mText[mPos] == c) {
            ++mPos;
            return true;
        }
        return false;
    }
    // The spaces are consumed even when there are too few of them and the result is false.
    bool Spaces(size_t minimum) {
        size_t count = 0;
        while (mPos < mText.size() && mText[mPos] == ' ') {
            ++mPos;
            ++count;
        }
        return count >= minimum;
    }
    // Exactly `count` digits.
    bool Digits(size_t count, int& value) {
        // The position never passes the end, so this subtraction cannot wrap around.
        if (mText.size() - mPos < count) {
            return false;
        }
        int result = 0;
        for (size_t i = 0; i < count; ++i) {
            const char c = mText[mPos + i];
            if (c < '0' || c > '9') {
                // Neither the position nor the output has been touched yet, so a failed read
                // leaves both as they were.
                return false;
            }
            result = result * 10 + (c - '0');
        }
        mPos += count;
        value = result;
        return true;
    }
    // One or two digits.
    bool ShortNumber(int& value) {
        if (!Digits(1, value)) {
            return false;
        }
        int second = 0;
        // A second digit is optional: "6 " gives 6 and "16" gives 1 * 10 + 6 = 16.
        if (mPos < mText.size() && std::isdigit(static_cast<unsigned char>(mText[mPos])) && Digits(1, second)) {
            value = value * 10 + second;
        }
        return true;
    }
    // Returns an empty view when no letter follows; no name in the tables is empty, so the later
    // lookup refuses it.
    std::string_view Word() {
        const size_t start = mPos;
        while (mPos < mText.size() && std::isalpha(static_cast<unsigned char>(mText[mPos]))) {
            ++mPos;
        }
        return mText.substr(start, mPos - start);
    }

private:
    std::string_view mText;
    size_t mPos = 0;
};

// Returns 1 to 12, or 0 for an unknown name, which callers must check.
int MonthFromName(std::string_view name) {
    for (size_t i = 0; i < kMonthNames.size(); ++i) {
        if (EqualsIgnoreCase(name, kMonthNames[i])) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

// -1 when the name is neither a short nor a long day name.
int DayFromName(std::string_view name, bool longName) {
    // Only the chosen table is searched, so "Sun" is not found when long names are asked for.
    const auto& names = longName ? kLongDayNames : kDayNames;
    for (size_t i = 0; i < names.size(); ++i) {
        if (EqualsIgnoreCase(name, names[i])) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Checks the shape only: "25:61:00" is read successfully here and then refused by Create.
bool ReadClock(Reader& reader, int& hour, int& minute, int& second) {
    return reader.Digits(2, hour) && reader.Literal(':') && reader.Digits(2, minute) && reader.Literal(':') &&
           reader.Digits(2, second);
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<DateTime> HttpResult(int weekday, int year, int month, int day, int hour, int minute, int second) {
    std::optional<DateTime> date = DateTime::Create(year, month, day, hour, minute, second, 0, DateTimeKind::Utc);
    // Create must succeed before the date is dereferenced. A valid date with the wrong weekday is
    // refused too: 6 November 1994 passes only as a Sunday.
    if (!date || static_cast<int>(date->DayOfWeek()) != weekday) {
        return std::nullopt;
    }
    return date;
}

// For non-negative values. The width is a minimum: 7 at width 2 gives "07", while a longer number
// is written in full.
void AppendNumber(std::string& out, int value, int width) {
    char digits[12];
    int count = 0;
    // Digits come out lowest first and are written back in reverse. The loop runs at least once,
    // so 0 still yields a digit.
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && count < 12);
    for (int i = count; i < width; ++i) {
        out.push_back('0');
    }
    while (count > 0) {
        out.push_back(digits[--count]);
    }
}

}  // namespace

// The fallback also drops the requested kind, leaving it Unspecified.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind) {
    *this = Create(year, month, day, hour, minute, second, millisecond, kind).value_or(DateTime());
}

std::optional<DateTime> DateTime::Create(int year, int month, int day, int hour, int minute, int second,
                                         int millisecond, DateTimeKind kind) {
    // These limits keep the tick sum below within 0 to kMaxTicks, so the constructor never has to
    // clamp it. A leap second, written as second 60, is refused.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999) {
        return std::nullopt;
    }
    // Rebases the day number to year 1: 0001-01-01 is -719162 from 1970, so it becomes day 0.
    const int64_t days = DaysFromCivil(year, month, day) + kDaysTo1970;
    const int64_t ticks = days * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
                          minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond +
                          millisecond * TimeSpan::kTicksPerMillisecond;
    return DateTime(ticks, kind);
}

int64_t DateTime::ToBinary() const {
    // The shift is done unsigned because the Local kind, 2, lands in the sign bit.
    return static_cast<int64_t>(static_cast<uint64_t>(mTicks) | (static_cast<uint64_t>(mKind) << 62));
}

std::optional<DateTime> DateTime::FromBinary(int64_t value) {
    const uint64_t bits = static_cast<uint64_t>(value);
    const int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
    // Tested before construction, since the constructor would silently clamp the excess ticks
    // instead of reporting them.
    if (ticks > kMaxTicks) {
        return std::nullopt;
    }
    const uint64_t kindBits = bits >> 62;
    // Kind bits 3 do not survive a round trip: ToBinary writes the resulting Local back as 2.
    const DateTimeKind kind = kindBits == 0 ? DateTimeKind::Unspecified
                              : kindBits == 1 ? DateTimeKind::Utc
                                              : DateTimeKind::Local;
    return DateTime(ticks, kind);
}

DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) {
    // Clamp before multiplying so absurd values cannot overflow.
    constexpr int64_t kMinMs = -kUnixEpochTicks / TimeSpan::kTicksPerMillisecond;
    constexpr int64_t kMaxMs = (kMaxTicks - kUnixEpochTicks) / TimeSpan::kTicksPerMillisecond;
    if (milliseconds < kMinMs) {
        milliseconds = kMinMs;
    } else if (milliseconds > kMaxMs) {
        milliseconds = kMaxMs;
    }
    return DateTime(kUnixEpochTicks + milliseconds * TimeSpan::kTicksPerMillisecond, DateTimeKind::Utc);
}

int64_t DateTime::ToUnixMilliseconds() const {
    const int64_t ticks = mTicks - kUnixEpochTicks;
    int64_t milliseconds = ticks / TimeSpan::kTicksPerMillisecond;
    // Division truncates toward zero, so a negative remainder needs one step down: one tick before
    // 1970 gives 0, then -1.
    if (ticks % TimeSpan::kTicksPerMillisecond < 0) {
        --milliseconds;
    }
    return milliseconds;
}

// Each of these three getters repeats the whole calendar conversion; code needing several fields
// can convert once, as Format does.
int DateTime::Year() const { return CivilOf(mTicks).year; }
int DateTime::Month() const { return CivilOf(mTicks).month; }
int DateTime::Day() const { return CivilOf(mTicks).day; }
int DateTime::Hour() const { return static_cast<int>(mTicks / TimeSpan::kTicksPerHour % 24); }
int DateTime::Minute() const { return static_cast<int>(mTicks / TimeSpan::kTicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(mTicks / TimeSpan::kTicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(mTicks / TimeSpan::kTicksPerMillisecond % 1000); }

int DateTime::DayOfYear() const {
    const CivilDate date = CivilOf(mTicks);
    // Both days are in the same year, so leap years need no special case: 1 March 2024 is 60 days
    // after 1 January, hence day 61.
    return static_cast<int>(DaysFromCivil(date.year, date.month, date.day) - DaysFromCivil(date.year, 1, 1)) + 1;
}

// Inside the class the method name hides the enum of the same name, so the cast has to spell out
// engine::DayOfWeek.
DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((mTicks / TimeSpan::kTicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const { return DateTime(mTicks - mTicks % TimeSpan::kTicksPerDay, mKind); }

TimeSpan DateTime::TimeOfDay() const { return TimeSpan(mTicks % TimeSpan::kTicksPerDay); }

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    // The month check above keeps this index in range, and the leap-year test affects February
    // alone.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DateTime DateTime::operator+(TimeSpan span) const {
    const int64_t delta = span.Ticks();
    // Compare against the room left instead of adding, so huge spans cannot overflow.
    if (delta > 0 && delta > kMaxTicks - mTicks) {
        return DateTime(kMaxTicks, mKind);
    }
    // With 5 ticks stored and a delta of -7, -7 < -5 holds and the result stops at 0.
    if (delta < 0 && delta < -mTicks) {
        return DateTime(0, mKind);
    }
    return DateTime(mTicks + delta, mKind);
}

DateTime DateTime::operator-(TimeSpan span) const {
    // The lowest value has no positive counterpart, so it cannot be negated. Subtracting it would
    // pass the end of the range anyway.
    if (span.Ticks() == INT64_MIN) {
        return DateTime(kMaxTicks, mKind);
    }
    return *this + (-span);
}

std::string DateTime::Format(std::string_view pattern) const {
    const CivilDate date = CivilOf(mTicks);
    std::string out;
    out.reserve(pattern.size() + 8);
    size_t i = 0;
    // Near the end substr returns a shorter piece, which then fails to match, so incomplete tokens
    // such as "yyy" are copied as they are.
    auto startsWith = [&](std::string_view token) { return pattern.substr(i, token.size()) == token; };
    while (i < pattern.size()) {
        // A lone backslash at the very end has nothing to escape and is copied by the last branch.
        if (pattern[i] == '\\' && i + 1 < pattern.size()) {
            out.push_back(pattern[i + 1]);
            i += 2;
        } else if (startsWith("yyyy")) {
            AppendNumber(out, date.year, 4);
            // Tokens are case-sensitive: "MM" is the month and "mm" the minute.
            i += 4;
        } else if (startsWith("MM")) {
            AppendNumber(out, date.month, 2);
            i += 2;
        } else if (startsWith("dd")) {
            AppendNumber(out, date.day, 2);
            i += 2;
        } else if (startsWith("HH")) {
            AppendNumber(out, Hour(), 2);
            i += 2;
        } else if (startsWith("mm")) {
            AppendNumber(out, Minute(), 2);
            i += 2;
        } else if (startsWith("ss")) {
            AppendNumber(out, Second(), 2);
            i += 2;
        } else if (startsWith("fff")) {
            AppendNumber(out, Millisecond(), 3);
            i += 3;
        } else {
            out.push_back(pattern[i]);
            ++i;
        }
    }
    return out;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
    Reader reader(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!(reader.Digits(4, year) && reader.Literal('-') && reader.Digits(2, month) && reader.Literal('-') &&
          reader.Digits(2, day) && reader.Literal('T') && ReadClock(reader, hour, minute, second))) {
        return std::nullopt;
    }
    // Any other suffix, such as "+02:00", stays unread and fails the end check below.
    const DateTimeKind kind = reader.Literal('Z') ? DateTimeKind::Utc : DateTimeKind::Unspecified;
    if (!reader.AtEnd()) {
        return std::nullopt;
    }
    return Create(year, month, day, hour, minute, second, 0, kind);
}

std::optional<DateTime> DateTime::ParseHttpDate(std::string_view text) {
    // Surrounding white space is removed first, because trailing spaces would fail the end checks.
    Reader reader(Trim(text));
    const std::string_view dayName = reader.Word();
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;

    // A comma after the day name marks the first two forms; without one the text is tried as
    // asctime.
    if (reader.Literal(',')) {
        // IMF-fixdate "Sun, 06 Nov 1994 08:49:37 GMT" or RFC 850 "Sunday, 06-Nov-94 08:49:37 GMT".
        if (!reader.Spaces(1) || !reader.Digits(2, day)) {
            return std::nullopt;
        }
        bool isRfc850 = false;
        // The character after the day tells the two apart, and so decides the year length and
        // which day names are accepted.
        if (reader.Literal('-')) {
            isRfc850 = true;
        } else if (!reader.Spaces(1)) {
            return std::nullopt;
        }
        month = MonthFromName(reader.Word());
        if (isRfc850) {
            // Two-digit years: 70-99 are the 1900s, 00-69 the 2000s.
            if (!reader.Literal('-') || !reader.Digits(2, year)) {
                return std::nullopt;
            }
            year += year >= 70 ? 1900 : 2000;
        } else if (!reader.Spaces(1) || !reader.Digits(4, year)) {
            return std::nullopt;
        }
        if (!reader.Spaces(1) || !ReadClock(reader, hour, minute, second) || !reader.Spaces(1)) {
            return std::nullopt;
        }
        const std::string_view zone = reader.Word();
        if (!reader.AtEnd() || !(EqualsIgnoreCase(zone, "GMT") || EqualsIgnoreCase(zone, "UTC"))) {
            return std::nullopt;
        }
        // "Sun" with the dashed form, or "Sunday" with the spaced one, is refused here.
        const int weekday = DayFromName(dayName, isRfc850);
        if (weekday < 0 || month == 0) {
            return std::nullopt;
        }
        return HttpResult(weekday, year, month, day, hour, minute, second);
    }

    // asctime "Sun Nov  6 08:49:37 1994": the day is space-padded to two characters.
    if (!reader.Spaces(1)) {
        return std::nullopt;
    }
    month = MonthFromName(reader.Word());
    // Spaces takes one or more, so both "Nov  6" and "Nov 16" are read.
    if (!reader.Spaces(1) || !reader.ShortNumber(day) || !reader.Spaces(1) ||
        !ReadClock(reader, hour, minute, second) || !reader.Spaces(1) || !reader.Digits(4, year) || !reader.AtEnd()) {
        return std::nullopt;
    }
    const int weekday = DayFromName(dayName, false);
    if (weekday < 0 || month == 0) {
        return std::nullopt;
    }
    return HttpResult(weekday, year, month, day, hour, minute, second);
}

}  // namespace engine

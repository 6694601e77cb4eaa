/*
 * Converts between a fixed 19-character local date and time and a count of milliseconds. Reading
 * checks the separators, then the digits, then the ranges, and only then does the conversion.
 * Writing treats the count as plain time since 1970 and applies no time zone.
 */
#include "host/play/StartTime.h"

#include <charconv>
#include <chrono>
#include <cstdio>

#include "host/api/Dates.h"
#include "host/runtime/Clock.h"

namespace host::play {

namespace {

// Stricter than a general number parser: a sign or blank among the count characters yields
// nothing, while leading zeros are fine, so "08" gives 8.
std::optional<int> digits(std::string_view text, std::size_t position, std::size_t count) {
    if (position + count > text.size()) return std::nullopt;
    int number = 0;
    for (std::size_t index = position; index < position + count; ++index) {
        const char character = text[index];
        if (character < '0' || character > '9') return std::nullopt;
        number = number * 10 + (character - '0');
    }
    return number;
}

}  // namespace

std::optional<std::int64_t> readStartTime(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    auto year = digits(text, 0, 4);
    auto month = digits(text, 5, 2);
    auto day = digits(text, 8, 2);
    auto hour = digits(text, 11, 2);
    auto minute = digits(text, 14, 2);
    auto second = digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    // The month is tested first because daysInMonth is asked only once it is known to lie within 1
    // to 12.
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > host::daysInMonth(*year, *month))
        return std::nullopt;
    if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    return localMilliseconds(*year, *month, *day, *hour, *minute, *second);
}

}  // namespace host::play

namespace host::play {

std::string startTimeText(std::int64_t moment) {
    using namespace std::chrono;
    // Floor, not a cast that truncates towards zero: a moment of -1 gives 1969-12-31T23:59:59
    // rather than midnight of 1970.
    const sys_seconds seconds = floor<std::chrono::seconds>(sys_time<milliseconds>(milliseconds(moment)));
    const sys_days day = floor<days>(seconds);
    const year_month_day date(day);
    const hh_mm_ss time(seconds - day);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ld", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                  static_cast<long>(time.seconds().count()));
    return text;
}

}  // namespace host::play

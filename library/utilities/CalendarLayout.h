#pragma once
// The text calendar's layout: months of eight 21-character lines (title, week header, six
// weeks), set side by side in rows of up to four, and where today's day number stands in
// the text. Nothing here touches an object; calendarFunction writes the result.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/api/Dates.h"
#include "library/OvxLib.h"
#include "library/items/Instance.h"

namespace olva {

// The day numbers 1 to 31, each right-aligned in a three-character cell.
inline constexpr std::string_view calendarNumbers =
    "  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31";

inline constexpr int calendarMonthWidth = 21;  // characters of one month's line
inline constexpr int calendarMonthLines = 8;   // title, week header, six weeks
inline constexpr int calendarCellWidth = 3;    // one day
inline constexpr int calendarMonthGap = 2;     // blanks between months side by side

// The month being laid out and the layout it sits in. Years are kept as plain integers so
// that a large offset cannot wrap them.
struct MonthRecord {
    int yearX = 0;
    std::int16_t monthX = 0;
    int yearOne = 0;
    std::int16_t monthOne = 0;
    std::int16_t dayOne = 0;  // weekday column of the first of the month, 1 to 7
    std::int16_t dayMax = 0;  // days in the month
    std::int16_t style = 0;
    std::int16_t nAcrossMax = 1;
    std::int16_t nDownMax = 1;
    std::string topTxt;       // the title line, 21 characters
    std::string dayTxt;       // six weeks of seven cells, 126 characters
    std::string monthString;  // title + week header + weeks, 168 characters
};

// Where today's two digits stand: cursorLine from 1, cursorColumn the characters before them.
struct TextMap {
    std::int32_t cursorLine = 0;
    std::int32_t cursorColumn = 0;
    bool current = false;  // today is shown and its position is set
};

struct CalendarText {
    std::string text;
    TextMap today;
};

struct YearMonth {
    int year = 0;
    int month = 0;
    bool operator==(const YearMonth&) const = default;
};

// The request with its limits applied, as the layout of the first month; nothing when the
// request names no start year or month. The caller's record stays as it is.
std::optional<MonthRecord> limitCalendarRequest(const CalendarRecord& calendarData);

// Month m of year y brought into 1 to 12, the difference carried into the year.
YearMonth adjustDate(int year, int month);

// Fills dayOne, dayMax, topTxt, dayTxt and monthString for monthX of yearX, in two steps:
// the first weekday and the length of the month, then the texts made from them.
void assignMonthString(MonthRecord& month, const Settings& settings);
void assignDayOneMax(MonthRecord& month, const Settings& settings);
void assignMonthTxt(MonthRecord& month, const Settings& settings);

// The whole text for the layout in month (first month yearOne/monthOne), and today's place.
CalendarText createCalendar(MonthRecord& month, const Settings& settings, host::Date today);

// Today's place in the text laid out from month, or not current when today is not shown.
TextMap highlightToday(const MonthRecord& month, const Settings& settings, host::Date today);

}  // namespace olva

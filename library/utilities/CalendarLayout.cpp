// The text calendar's layout, step by step: the request's limits, month normalisation, one
// month's 168-character block, the rows of months, and today's line and column.

#include "library/utilities/CalendarLayout.h"

#include <algorithm>
#include <vector>

namespace olva {

namespace {

constexpr int mostMonths = 12;
constexpr int mostMonthsAcross = 4;
constexpr int weekCells = 7;
constexpr int monthCells = 42;  // six weeks of seven

// The layout's lines end in a blank and a carriage return; rows of months are parted by an
// empty line.
constexpr std::string_view lineEnd = " \r";
constexpr std::string_view rowGap = "\r";

std::string blanks(int count) { return std::string(static_cast<std::size_t>(std::max(count, 0)), ' '); }

// Exactly width characters: cut where longer, filled with blanks where shorter.
std::string fitToWidth(std::string text, int width) {
    text.resize(static_cast<std::size_t>(width), ' ');
    return text;
}

std::int16_t limited(std::optional<std::int16_t> value, int lowest, int highest) {
    return static_cast<std::int16_t>(std::clamp<int>(value.value_or(1), lowest, highest));
}

// Width of a row of months: the months and the gaps between them.
int rowWidth(const MonthRecord& month) {
    return calendarMonthWidth * month.nAcrossMax + calendarMonthGap * (month.nAcrossMax - 1);
}

// The title centred in a month's width: one blank more on the left than on the right when
// they cannot be equal.
std::string centredTitle(const std::string& title) {
    const int length = static_cast<int>(title.size());
    const int leading = 1 + (calendarMonthWidth - 1 - length) / 2;
    return fitToWidth(blanks(leading) + title, calendarMonthWidth);
}

// "~ 1994 ~" centred over the whole row, for style 1.
std::string yearLine(const MonthRecord& month) {
    const int width = rowWidth(month);
    const std::string yearText = "~ " + std::to_string(month.yearOne) + " ~";
    const int leading = (width - static_cast<int>(yearText.size())) / 2;
    return fitToWidth(blanks(leading) + yearText, width) + std::string(lineEnd);
}

// One row of months, from monthX of yearX on, laid out line by line; month is left on the
// month after the row.
std::string monthRow(MonthRecord& month, const Settings& settings) {
    std::vector<std::string> blocks;
    for (int column = 0; column < month.nAcrossMax; ++column) {
        assignMonthString(month, settings);
        blocks.push_back(month.monthString);
        const YearMonth nextMonth = adjustDate(month.yearX, month.monthX + 1);
        month.yearX = nextMonth.year;
        month.monthX = static_cast<std::int16_t>(nextMonth.month);
    }

    std::string row;
    for (int line = 0; line < calendarMonthLines; ++line) {
        for (std::size_t column = 0; column < blocks.size(); ++column) {
            if (column > 0) row += blanks(calendarMonthGap);
            row += blocks[column].substr(static_cast<std::size_t>(line * calendarMonthWidth), calendarMonthWidth);
        }
        row += lineEnd;
    }
    return row;
}

}  // namespace

std::optional<MonthRecord> limitCalendarRequest(const CalendarRecord& calendarData) {
    if (!calendarData.startYear || !calendarData.startMonth) return std::nullopt;

    MonthRecord month;
    month.nAcrossMax = limited(calendarData.monthsAcross, 1, mostMonthsAcross);
    month.nDownMax = limited(calendarData.monthsDown, 1, mostMonths / month.nAcrossMax);
    const bool severalMonths = month.nAcrossMax * month.nDownMax > 1;
    month.style = calendarData.style.value_or(severalMonths ? 1 : 0);

    const YearMonth first = adjustDate(*calendarData.startYear, *calendarData.startMonth + calendarData.offset.value_or(0));
    month.yearOne = month.yearX = first.year;
    month.monthOne = month.monthX = static_cast<std::int16_t>(first.month);
    return month;
}

YearMonth adjustDate(int year, int month) {
    const int fromJanuary = month - 1;
    // Floor division: month 0 is December of the year before, not of the same year.
    const int yearsCarried = fromJanuary >= 0 ? fromJanuary / 12 : -((-fromJanuary + 11) / 12);
    return {year + yearsCarried, fromJanuary - 12 * yearsCarried + 1};
}

void assignDayOneMax(MonthRecord& month, const Settings& settings) {
    const host::Date firstOfMonth(month.yearX, month.monthX, 1);
    int dayOne = firstOfMonth.dowOrd();  // 1 Sunday to 7 Saturday
    if (settings.calendarStart == 1) dayOne = dayOne == 1 ? 7 : dayOne - 1;  // Monday first
    month.dayOne = static_cast<std::int16_t>(dayOne);
    month.dayMax = static_cast<std::int16_t>(firstOfMonth.daysInMonth());
}

void assignMonthTxt(MonthRecord& month, const Settings& settings) {
    std::string title = host::Date(month.yearX, month.monthX, 1).format("do(%m), dm4");
    if (month.style == 0) title += " - " + std::to_string(month.yearX);
    month.topTxt = centredTitle(title);

    const std::string_view dayCells =
        calendarNumbers.substr(0, static_cast<std::size_t>(month.dayMax * calendarCellWidth));
    const int cellsAfter = monthCells - month.dayMax - (month.dayOne - 1);
    month.dayTxt = blanks((month.dayOne - 1) * calendarCellWidth) + std::string(dayCells) +
                   blanks(cellsAfter * calendarCellWidth);

    const std::string& weekHeader = settings.calendarStart == 1 ? settings.calendarMon : settings.calendarSun;
    month.monthString = month.topTxt + fitToWidth(weekHeader, calendarMonthWidth) + month.dayTxt;
}

void assignMonthString(MonthRecord& month, const Settings& settings) {
    assignDayOneMax(month, settings);
    assignMonthTxt(month, settings);
}

CalendarText createCalendar(MonthRecord& month, const Settings& settings, host::Date today) {
    CalendarText calendar;
    if (month.style == 1) calendar.text = yearLine(month);

    month.yearX = month.yearOne;
    month.monthX = month.monthOne;
    for (int row = 0; row < month.nDownMax; ++row) {
        if (row > 0) calendar.text += rowGap;
        calendar.text += monthRow(month, settings);
    }

    calendar.today = highlightToday(month, settings, today);
    return calendar;
}

TextMap highlightToday(const MonthRecord& month, const Settings& settings, host::Date today) {
    const long monthsIn = 12L * (today.year() - month.yearOne) + (today.month() - month.monthOne);
    if (monthsIn < 0 || monthsIn >= month.nAcrossMax * month.nDownMax) return {};
    const int monthRowIndex = static_cast<int>(monthsIn) / month.nAcrossMax;
    const int monthColumnIndex = static_cast<int>(monthsIn) % month.nAcrossMax;

    MonthRecord todaysMonth = month;
    todaysMonth.yearX = today.year();
    todaysMonth.monthX = static_cast<std::int16_t>(today.month());
    assignDayOneMax(todaysMonth, settings);

    const int cell = today.day() + todaysMonth.dayOne - 2;
    const int week = cell / weekCells;
    const int weekday = cell % weekCells;

    TextMap place;
    const int rowLines = calendarMonthLines + 1;  // a row of months and the empty line after it
    place.cursorLine = week + 3 + rowLines * monthRowIndex + (month.style == 1 ? 1 : 0);
    place.cursorColumn = calendarCellWidth * weekday + 1 + (calendarMonthWidth + calendarMonthGap) * monthColumnIndex;
    place.current = true;
    return place;
}

}  // namespace olva

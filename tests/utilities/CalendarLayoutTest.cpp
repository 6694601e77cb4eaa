// The text calendar's layout: the whole text character for character, the request's limits,
// month normalisation and today's line and column.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "library/utilities/CalendarLayout.h"
#include "utilities/UtilityFixtures.h"

namespace {

using olva::CalendarRecord;
using olva::CalendarText;
using olva::MonthRecord;
using utilities_test::calendarText;
using utilities_test::linesOf;
using utilities_test::openingSettings;

// Sets just the start, so the number of months, the style and the offset stay as a new record has
// them and the defaults can be tested.
CalendarRecord request(std::int16_t year, std::int16_t month) {
    CalendarRecord calendarData;
    calendarData.startYear = year;
    calendarData.startMonth = month;
    return calendarData;
}

CalendarRecord request(std::int16_t year, std::int16_t month, std::int16_t across, std::int16_t down) {
    CalendarRecord calendarData = request(year, month);
    calendarData.monthsAcross = across;
    calendarData.monthsDown = down;
    return calendarData;
}

// Runs the two steps in the order they need: limitCalendarRequest checks and bounds the request,
// and createCalendar draws the month record that comes out of it.
CalendarText layOut(const CalendarRecord& calendarData, host::Date today,
                    const olva::Settings& settings = openingSettings()) {
    std::optional<MonthRecord> month = olva::limitCalendarRequest(calendarData);
    // An empty result has no month record to draw from. Throwing makes the test fail here, before
    // the optional is dereferenced.
    if (!month) throw std::logic_error("the request draws nothing");
    return olva::createCalendar(*month, settings, today);
}

// Lines and columns count from 1, and the column is that of the blank ahead of the two digits. For
// a single month it is 1 + 3 * the weekday's index, so a Wednesday in a week from Monday gives 7.
void expectToday(const CalendarText& calendar, std::int32_t line, std::int32_t column) {
    EXPECT_TRUE(calendar.today.current);
    EXPECT_EQ(calendar.today.cursorLine, line);
    EXPECT_EQ(calendar.today.cursorColumn, column);
}

// The two digits of today's cell stand at the marked line and column.
std::string digitsAtToday(const CalendarText& calendar) {
    const std::vector<std::string> lines = linesOf(calendar.text);
    // The line counts from 1, hence the - 1; at() throws if the mark lies outside the text.
    const std::string& line = lines.at(static_cast<std::size_t>(calendar.today.cursorLine - 1));
    // Used as an index from 0, the column of the blank is already the place of the first digit, so
    // nothing is subtracted here.
    return line.substr(static_cast<std::size_t>(calendar.today.cursorColumn), 2);
}

TEST(CalendarLayout, OneMonthWithTheYearInItsTitle) {
    CalendarRecord calendarData = request(1994, 5);
    calendarData.style = 0;
    const CalendarText calendar = layOut(calendarData, host::Date(1994, 5, 18));

    EXPECT_EQ(calendar.text, calendarText(21, {{
                                 "      May - 1994",
                                 " Mo Tu We Th Fr Sa Su",
                                 "                    1",
                                 "  2  3  4  5  6  7  8",
                                 "  9 10 11 12 13 14 15",
                                 " 16 17 18 19 20 21 22",
                                 " 23 24 25 26 27 28 29",
                                 " 30 31",
                             }}));
    expectToday(calendar, 6, 7);
    EXPECT_EQ(digitsAtToday(calendar), "18");
}

TEST(CalendarLayout, ThreeMonthsUnderOneYearLine) {
    CalendarRecord calendarData = request(1994, 7, 3, 1);
    calendarData.style = 1;
    // The start is July, so an offset of -1 makes June the first month and puts July in the
    // middle.
    calendarData.offset = -1;
    const CalendarText calendar = layOut(calendarData, host::Date(1994, 7, 14));

    EXPECT_EQ(calendar.text,
              calendarText(67, {{
                               "                             ~ 1994 ~",
                               "         June                   July                  August",
                               " Mo Tu We Th Fr Sa Su   Mo Tu We Th Fr Sa Su   Mo Tu We Th Fr Sa Su",
                               "        1  2  3  4  5                1  2  3    1  2  3  4  5  6  7",
                               "  6  7  8  9 10 11 12    4  5  6  7  8  9 10    8  9 10 11 12 13 14",
                               " 13 14 15 16 17 18 19   11 12 13 14 15 16 17   15 16 17 18 19 20 21",
                               " 20 21 22 23 24 25 26   18 19 20 21 22 23 24   22 23 24 25 26 27 28",
                               " 27 28 29 30            25 26 27 28 29 30 31   29 30 31",
                               "",
                           }}));
    // The year line: 29 blanks, the year, and 31 blanks counting the one before the return.
    EXPECT_EQ(linesOf(calendar.text).front(), std::string(29, ' ') + "~ 1994 ~" + std::string(31, ' '));
    expectToday(calendar, 6, 33);
    EXPECT_EQ(digitsAtToday(calendar), "14");
}

TEST(CalendarLayout, TwoByTwoPartsTheRowsWithAnEmptyLine) {
    const CalendarText calendar = layOut(request(1994, 11, 2, 2), host::Date(1995, 1, 15));

    const std::string yearLine = std::string(18, ' ') + "~ 1994 ~";
    EXPECT_EQ(calendar.text, calendarText(44, {
                                                  {
                                                      yearLine,
                                                      "       November               December",
                                                      " Mo Tu We Th Fr Sa Su   Mo Tu We Th Fr Sa Su",
                                                      "     1  2  3  4  5  6             1  2  3  4",
                                                      "  7  8  9 10 11 12 13    5  6  7  8  9 10 11",
                                                      " 14 15 16 17 18 19 20   12 13 14 15 16 17 18",
                                                      " 21 22 23 24 25 26 27   19 20 21 22 23 24 25",
                                                      " 28 29 30               26 27 28 29 30 31",
                                                      "",
                                                  },
                                                  {
                                                      "       January                February",
                                                      " Mo Tu We Th Fr Sa Su   Mo Tu We Th Fr Sa Su",
                                                      "                    1          1  2  3  4  5",
                                                      "  2  3  4  5  6  7  8    6  7  8  9 10 11 12",
                                                      "  9 10 11 12 13 14 15   13 14 15 16 17 18 19",
                                                      " 16 17 18 19 20 21 22   20 21 22 23 24 25 26",
                                                      " 23 24 25 26 27 28 29   27 28",
                                                      " 30 31",
                                                  },
                                              }));
    expectToday(calendar, 15, 19);
    EXPECT_EQ(digitsAtToday(calendar), "15");
}

// The year line names the year of the first month, even though two of the three months belong to
// 1995. Today is still matched against the real year of each month.
TEST(CalendarLayout, MonthsIntoTheNextYearKeepTheFirstMonthsYearLine) {
    const CalendarText calendar = layOut(request(1994, 12, 3, 1), host::Date(1995, 1, 31));

    const std::vector<std::string> lines = linesOf(calendar.text);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], std::string(29, ' ') + "~ 1994 ~" + std::string(31, ' '));
    EXPECT_EQ(lines[1], "       December               January                February" + std::string(7, ' '));
    // January needs a sixth week, and its neighbours are blank there. The 23 columns of December
    // and the gap, plus the blank of the first cell, make 24; 24 + 5 + 39 gives the full 68
    // characters.
    EXPECT_EQ(lines[8], std::string(24, ' ') + "30 31" + std::string(39, ' '));
    expectToday(calendar, 9, 27);
    EXPECT_EQ(digitsAtToday(calendar), "31");
}

// A row of n months is 21 * n + 2 * (n - 1) wide, which gives 21, 44, 67 and 90, and each line
// carries one more blank at its end. With the year line the text has 9 lines for each row of
// months: 1 + 9 * down, less the gap that the last row does not have.
TEST(CalendarLayout, EveryLineIsAsWideAsItsRow) {
    struct Case {
        std::int16_t across;
        std::int16_t down;
        std::size_t width;
        std::size_t lines;  // year line, nine lines a row, eight for the last
    };
    for (const Case& layout : {Case{1, 1, 21, 9}, Case{1, 3, 21, 27}, Case{2, 1, 44, 9}, Case{3, 4, 67, 36},
                               Case{4, 3, 90, 27}}) {
        SCOPED_TRACE(std::to_string(layout.across) + " across, " + std::to_string(layout.down) + " down");
        CalendarRecord calendarData = request(1994, 1, layout.across, layout.down);
        // Asks for the year line even for a single month, which would otherwise get style 0 and
        // one line fewer.
        calendarData.style = 1;
        const std::vector<std::string> lines = linesOf(layOut(calendarData, host::Date(2001, 1, 1)).text);
        ASSERT_EQ(lines.size(), layout.lines);
        for (std::size_t index = 0; index < lines.size(); ++index) {
            // Index 0 is the year line and 1 to 8 are the first row of months, so the empty lines
            // fall on 9, 18 and so on.
            const bool rowGap = index > 0 && index % 9 == 0;
            EXPECT_EQ(lines[index].size(), rowGap ? 0u : layout.width + 1) << "line " << index + 1;
        }
    }
}

// Across is held between 1 and 4, then down between 1 and what keeps the total at twelve months or
// fewer: 12 for one across, 6 for two, 4 for three and 3 for four. An unset number counts as 1.
// Across has to be bounded first, since the limit for down depends on it.
TEST(CalendarLayout, RequestLimits) {
    struct Case {
        std::optional<std::int16_t> across;
        std::optional<std::int16_t> down;
        std::int16_t expectedAcross;
        std::int16_t expectedDown;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, 1, 1},
        {7, 1, 4, 1},
        {0, 1, 1, 1},
        {-3, 2, 1, 2},
        {4, 5, 4, 3},
        {3, 9, 3, 4},
        {2, 7, 2, 6},
        {1, 13, 1, 12},
        {2, 0, 2, 1},
        {2, std::nullopt, 2, 1},
        {std::nullopt, 12, 1, 12},
    };
    for (const Case& limits : cases) {
        SCOPED_TRACE("across " + (limits.across ? std::to_string(*limits.across) : "unset") + ", down " +
                     (limits.down ? std::to_string(*limits.down) : "unset"));
        CalendarRecord calendarData = request(1994, 5);
        calendarData.monthsAcross = limits.across;
        calendarData.monthsDown = limits.down;
        const std::optional<MonthRecord> month = olva::limitCalendarRequest(calendarData);
        // Stops the test before the optional is dereferenced below.
        ASSERT_TRUE(month);
        EXPECT_EQ(month->nAcrossMax, limits.expectedAcross);
        EXPECT_EQ(month->nDownMax, limits.expectedDown);
    }
}

// An unset style becomes 0, the year in the title, for one month and 1, a year line, for more. A
// style that is set passes through unchanged, even one like -5, so whatever draws the calendar has
// to cope with values besides 0, 1 and 2.
TEST(CalendarLayout, StyleFollowsTheNumberOfMonthsWhenUnset) {
    struct Case {
        std::int16_t across;
        std::int16_t down;
        std::optional<std::int16_t> style;
        std::int16_t expectedStyle;
    };
    for (const Case& styles : {Case{1, 1, std::nullopt, 0}, Case{2, 1, std::nullopt, 1}, Case{1, 2, std::nullopt, 1},
                               Case{1, 1, 1, 1}, Case{3, 1, 0, 0}, Case{3, 1, 2, 2}, Case{1, 1, -5, -5}}) {
        CalendarRecord calendarData = request(1994, 5, styles.across, styles.down);
        calendarData.style = styles.style;
        EXPECT_EQ(olva::limitCalendarRequest(calendarData)->style, styles.expectedStyle)
            << styles.across << " across, " << styles.down << " down";
    }
}

// Both year and month are needed. Either one missing gives an empty optional, which callers must
// check before they draw.
TEST(CalendarLayout, NothingIsDrawnWithoutStartYearOrMonth) {
    CalendarRecord withoutYear = request(1994, 5);
    withoutYear.startYear.reset();
    CalendarRecord withoutMonth = request(1994, 5);
    withoutMonth.startMonth.reset();
    EXPECT_FALSE(olva::limitCalendarRequest(withoutYear));
    EXPECT_FALSE(olva::limitCalendarRequest(withoutMonth));
    EXPECT_FALSE(olva::limitCalendarRequest(CalendarRecord{}));
}

// Months beyond 1 to 12 carry into the year in both directions. Month 0 is December of the year
// before, and -12, counted from zero as -13, is -2 * 12 + 11, so December 1992. Division that
// rounds towards zero would get the negative cases wrong.
TEST(CalendarLayout, MonthNormalisation) {
    struct Case {
        int month;
        olva::YearMonth expected;
    };
    const Case cases[] = {
        {1, {1994, 1}},  {12, {1994, 12}}, {0, {1993, 12}},  {-1, {1993, 11}}, {-11, {1993, 1}},
        {-12, {1992, 12}}, {13, {1995, 1}}, {24, {1995, 12}}, {25, {1996, 1}},
    };
    for (const Case& normalisation : cases)
        EXPECT_EQ(olva::adjustDate(1994, normalisation.month), normalisation.expected) << "month " << normalisation.month;
}

TEST(CalendarLayout, TheOffsetMovesTheFirstMonthAcrossYears) {
    struct Case {
        std::int16_t startMonth;
        std::int16_t offset;
        int expectedYear;
        std::int16_t expectedMonth;
        const char* title;
    };
    // 12 + 12 makes month 24, which must stay December 1995 and not become a month 0 of 1996; 1 -
    // 1 makes month 0, December 1993.
    for (const Case& moved : {Case{12, 1, 1995, 1, "January - 1995"}, Case{12, 12, 1995, 12, "December - 1995"},
                              Case{1, -1, 1993, 12, "December - 1993"}, Case{5, 0, 1994, 5, "May - 1994"}}) {
        CalendarRecord calendarData = request(1994, moved.startMonth);
        calendarData.offset = moved.offset;
        std::optional<MonthRecord> month = olva::limitCalendarRequest(calendarData);
        ASSERT_TRUE(month);
        EXPECT_EQ(month->yearOne, moved.expectedYear);
        EXPECT_EQ(month->monthOne, moved.expectedMonth);
        const CalendarText calendar = olva::createCalendar(*month, openingSettings(), host::Date(1990, 1, 1));
        // A single month without a set style has the year in its title, and no year line stands
        // above it, so the title is the first line.
        EXPECT_NE(linesOf(calendar.text).front().find(moved.title), std::string::npos) << moved.title;
    }
}

// The title is filled to the month's 21 characters. "June" leaves 17 blanks, 9 on the left and 8
// on the right; "March" leaves 16, split evenly.
TEST(CalendarLayout, TitlesAreCentredWithTheExtraBlankOnTheLeft) {
    struct Case {
        std::int16_t month;
        std::int16_t style;
        std::string expected;
    };
    const Case cases[] = {
        {6, 1, std::string(9, ' ') + "June" + std::string(8, ' ')},
        {5, 0, std::string(6, ' ') + "May - 1994" + std::string(5, ' ')},
        {3, 1, std::string(8, ' ') + "March" + std::string(8, ' ')},
        {9, 0, std::string(3, ' ') + "September - 1994" + std::string(2, ' ')},
    };
    for (const Case& title : cases) {
        // assignMonthString is called directly, so the test fills in the year, month and style
        // that limitCalendarRequest and createCalendar would otherwise lead to.
        MonthRecord month;
        month.yearX = 1994;
        month.monthX = title.month;
        month.style = title.style;
        olva::assignMonthString(month, openingSettings());
        EXPECT_EQ(month.topTxt, title.expected);
        // Always six weeks of seven cells, three characters each: 6 * 7 * 3 = 126, however short
        // the month is. Title and header add 21 each, which makes the 168 below. Equal sizes are
        // what lets months stand side by side.
        EXPECT_EQ(month.dayTxt.size(), 126u);
        EXPECT_EQ(month.monthString.size(), 168u);
    }
}

// Style 2 drops the year from the title and adds no year line, so the months carry their names
// alone.
TEST(CalendarLayout, StyleTwoHasNoYearAnywhere) {
    CalendarRecord calendarData = request(1995, 1);
    calendarData.style = 2;
    const CalendarText calendar = layOut(calendarData, host::Date(1995, 1, 15));

    EXPECT_EQ(calendar.text, calendarText(21, {{
                                 "       January",
                                 " Mo Tu We Th Fr Sa Su",
                                 "                    1",
                                 "  2  3  4  5  6  7  8",
                                 "  9 10 11 12 13 14 15",
                                 " 16 17 18 19 20 21 22",
                                 " 23 24 25 26 27 28 29",
                                 " 30 31",
                             }}));
    // Without a year line today's line is not shifted.
    expectToday(calendar, 5, 19);
}

// The first weekday comes from the settings and changes the header, the cell of each day and the
// column of today together. May 1994 then fits five weeks, and the sixth remains as a blank line.
TEST(CalendarLayout, AWeekFromSundayUsesItsHeaderAndColumns) {
    CalendarRecord calendarData = request(1994, 5);
    calendarData.style = 0;
    const CalendarText calendar = layOut(calendarData, host::Date(1994, 5, 18), utilities_test::sundayFirstSettings());

    EXPECT_EQ(calendar.text, calendarText(21, {{
                                 "      May - 1994",
                                 " Su Mo Tu We Th Fr Sa",
                                 "  1  2  3  4  5  6  7",
                                 "  8  9 10 11 12 13 14",
                                 " 15 16 17 18 19 20 21",
                                 " 22 23 24 25 26 27 28",
                                 " 29 30 31",
                                 "",
                             }}));
    expectToday(calendar, 5, 10);
    EXPECT_EQ(digitsAtToday(calendar), "18");
}

TEST(CalendarLayout, AMonthBeginningOnSundayStartsWithSixEmptyCells) {
    MonthRecord month;
    month.yearX = 1995;
    month.monthX = 1;  // 1 January 1995 was a Sunday
    olva::assignMonthString(month, openingSettings());
    // Weekdays count from 1 for Monday in this setting, so Sunday is 7 and 7 - 1 = 6 empty cells
    // of three characters come before the first day.
    EXPECT_EQ(month.dayOne, 7);
    EXPECT_EQ(month.dayTxt.substr(0, 21), std::string(18, ' ') + "  1");
}

// Covers the full Gregorian rule: 1996 is divisible by 4, 1900 also by 100 and so is no leap year,
// and 2000 by 400 and so is one.
TEST(CalendarLayout, FebruaryHasItsLeapDayOnlyInLeapYears) {
    struct Case {
        std::int16_t year;
        std::int16_t days;
    };
    for (const Case& february : {Case{1996, 29}, Case{1995, 28}, Case{2000, 29}, Case{1900, 28}}) {
        MonthRecord month;
        month.yearX = february.year;
        month.monthX = 2;
        olva::assignMonthString(month, openingSettings());
        EXPECT_EQ(month.dayMax, february.days) << february.year;
        const std::string lastDay = std::to_string(february.days);
        EXPECT_NE(month.dayTxt.find(" " + lastDay), std::string::npos) << february.year;
        // The day after the last must not appear either: 29 in a short February, 30 in a long one.
        EXPECT_EQ(month.dayTxt.find(" " + std::to_string(february.days + 1)), std::string::npos) << february.year;
    }
}

// A mark needs year and month to match a month that is drawn. July 1995 and July 1993 would be
// marked wrongly if the month alone were compared.
TEST(CalendarLayout, TodayOutsideTheMonthsShownIsNotMarked) {
    struct Case {
        host::Date today;
        const char* when;
    };
    const Case cases[] = {
        {host::Date(1994, 9, 1), "the month after the last"},
        {host::Date(1994, 5, 31), "the month before the first"},
        {host::Date(1995, 7, 14), "the same month a year later"},
        {host::Date(1993, 7, 14), "the same month a year earlier"},
    };
    for (const Case& outside : cases) {
        // Draws June, July and August 1994.
        CalendarRecord calendarData = request(1994, 6, 3, 1);
        EXPECT_FALSE(layOut(calendarData, outside.today).today.current) << outside.when;
    }
}

TEST(CalendarLayout, TodayInTheLastMonthOfAFullYear) {
    // Twelve months, four across: 31 December 1994 is in row 2, column 3, week 4, weekday 5.
    const CalendarText calendar = layOut(request(1994, 1, 4, 3), host::Date(1994, 12, 31));
    // Rows, columns, weeks and weekdays count from 0 here. The line is 1 for the year, 2 * 9 for
    // the rows above, 2 for title and header, 4 weeks before, and 1 for the week itself: 26. The
    // column is 3 * 23 + 3 * 5 + 1 = 85.
    expectToday(calendar, 26, 85);
    EXPECT_EQ(digitsAtToday(calendar), "31");
}

// The sums leave the 16 bits of the request's fields: month 12 with an offset of 32767 is month
// 32779, which from year 32767 leads to July 35498. Such years, and negative ones, must be carried
// in a wider type and must not make the year line wider than the others.
TEST(CalendarLayout, ExtremeYearsAndOffsetsStayWithinTheLayout) {
    struct Case {
        std::int16_t year;
        std::int16_t month;
        std::int16_t offset;
    };
    for (const Case& extreme : {Case{32767, 12, 32767}, Case{-32768, 1, -32768}, Case{1, 32767, 32767},
                                Case{0, -32768, 0}}) {
        CalendarRecord calendarData = request(extreme.year, extreme.month, 4, 3);
        calendarData.offset = extreme.offset;
        const std::vector<std::string> lines = linesOf(layOut(calendarData, host::Date(1994, 5, 18)).text);
        // Three rows of months with a year line make 3 * 9 = 27 lines, and four months across are
        // 90 wide plus the blank at the end, hence the 91 below.
        ASSERT_EQ(lines.size(), 27u);
        for (std::size_t index = 0; index < lines.size(); ++index)
            EXPECT_EQ(lines[index].size(), index > 0 && index % 9 == 0 ? 0u : 91u) << "line " << index + 1;
    }
}

}  // namespace

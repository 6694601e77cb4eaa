// The calendar written into a form's text object: its text, today's selection and colour, and
// the requests that leave the text alone.

#include <gtest/gtest.h>

#include <string>

#include "host/runtime/objects/ObjectAccess.h"
#include "utilities/UtilityFixtures.h"
#include "utilities/UtilityForm.h"

namespace {

using utilities_test::calendarText;

// Asks for one month unless told otherwise. Fields not set here, such as style and offset, keep
// the record's own defaults.
olva::CalendarRecord request(std::int16_t year, std::int16_t month, std::int16_t across = 1, std::int16_t down = 1) {
    olva::CalendarRecord calendarData;
    calendarData.startYear = year;
    calendarData.startMonth = month;
    calendarData.monthsAcross = across;
    calendarData.monthsDown = down;
    return calendarData;
}

class CalendarWriting : public utilities_test::UtilityForm {
protected:
    host::Object& calendar() { return object("#calendar"); }
    host::UIObject calendarHandle() { return host::ObjectAccess::handle(*runtime, &calendar()); }

    // The characters in red, as "position:character" pairs.
    std::string redCharacters() {
        // Lists every character whose colour is not black, so a stray mark in another colour shows
        // up as well. Positions count from 0 over the whole text, returns included.
        std::string red;
        const std::string& text = calendar().text();
        for (std::size_t index = 0; index < text.size(); ++index)
            if (calendar().colorAt(index) != host::Black)
                red += std::to_string(index) + ":" + text[index] + " ";
        return red;
    }

    // Checks the object's own font besides the single characters, since a drawing could leave the
    // text black but the font coloured.
    void expectAllBlackWithoutSelection() {
        EXPECT_EQ(redCharacters(), "");
        EXPECT_EQ(calendar().font().color, host::Black);
        EXPECT_FALSE(calendar().hasSelection());
    }
};

// The clock is set before drawing because the mark depends on today's date. Each line is seven
// cells of three characters, hence the width of 21.
TEST_F(CalendarWriting, WritesTheMonthAndSelectsTodayInRed) {
    setClock(1994, 5, 18, 9, 30, 0);
    olva::CalendarRecord calendarData = request(1994, 5);
    calendarData.style = 0;
    drawCalendar("create", calendarData);

    EXPECT_EQ(calendar().text(), calendarText(21, {{
                                   "      May - 1994",
                                   " Mo Tu We Th Fr Sa Su",
                                   "                    1",
                                   "  2  3  4  5  6  7  8",
                                   "  9 10 11 12 13 14 15",
                                   " 16 17 18 19 20 21 22",
                                   " 23 24 25 26 27 28 29",
                                   " 30 31",
                               }}));
    // 18 May stands in the sixth line, with five lines before it. Lines count from 1 but columns
    // from 0: the cells of 16 and 17 take six characters and a blank precedes the 18, which gives
    // column 7.
    host::UIObject handle = calendarHandle();
    EXPECT_EQ(handle.cursorLine(), 6);
    EXPECT_EQ(handle.cursorColumn(), 7);
    // Five lines of 21 characters, a blank and a return before; then seven characters.
    EXPECT_EQ(handle.cursorPos(), 5 * 23 + 7);
    // The selection runs from the cursor at 122 to the marker at 124, just past the second digit,
    // so it covers the same two characters that are red.
    EXPECT_EQ(handle.markerPos(), 5 * 23 + 9);
    EXPECT_EQ(redCharacters(), "122:1 123:8 ");
    EXPECT_EQ(calendar().font().color, host::Black);
}

// Two months across and two down from November 1994 put January 1995 first in the second row, past
// a change of year. The 15th is a Sunday, the seventh cell of its week, so its column is 6 * 3 + 1
// = 19.
TEST_F(CalendarWriting, MarksTodayInALaterRowOfMonths) {
    setClock(1995, 1, 15, 12, 0, 0);
    drawCalendar("create", request(1994, 11, 2, 2));

    host::UIObject handle = calendarHandle();
    EXPECT_EQ(handle.cursorLine(), 15);
    EXPECT_EQ(handle.cursorColumn(), 19);
    // The position is read from the cursor and then checked against the text, so the test need not
    // work out the length of the row above.
    const std::size_t today = static_cast<std::size_t>(handle.cursorPos());
    EXPECT_EQ(calendar().text().substr(today, 2), "15");
    EXPECT_EQ(redCharacters(), std::to_string(today) + ":1 " + std::to_string(today + 1) + ":5 ");
}

// The three months shown are June to August 1994, so today is the very first day after them.
TEST_F(CalendarWriting, TodayOutsideTheMonthsLeavesEverythingBlack) {
    setClock(1994, 9, 1, 9, 0, 0);
    drawCalendar("create", request(1994, 6, 3, 1));
    EXPECT_FALSE(calendar().text().empty());
    expectAllBlackWithoutSelection();
}

// All three drawings go to the same object, so a mark left over from the first would show in the
// second. An offset of 1 moves the start from May to June.
TEST_F(CalendarWriting, PagingAwayFromTodayClearsTheMarkAndPagingBackRestoresIt) {
    setClock(1994, 5, 18, 9, 30, 0);
    olva::CalendarRecord calendarData = request(1994, 5);
    drawCalendar("create", calendarData);
    // Without a mark here, the later check that it is gone would prove nothing.
    ASSERT_NE(redCharacters(), "");

    calendarData.offset = 1;
    drawCalendar("create", calendarData);
    EXPECT_NE(calendar().text().find("June - 1994"), std::string::npos);
    expectAllBlackWithoutSelection();

    calendarData.offset = 0;
    drawCalendar("create", calendarData);
    EXPECT_EQ(redCharacters(), "122:1 123:8 ");
}

TEST_F(CalendarWriting, OnlyCreateInAnyLetterCaseDraws) {
    setClock(1994, 5, 18, 9, 30, 0);
    for (const char* function : {"CREATE", "Create", "create"}) {
        // Put back before each call, so that a drawing from the previous pass cannot count for
        // this one.
        calendar().assignText("before");
        drawCalendar(function, request(1994, 5));
        EXPECT_NE(calendar().text().find("May - 1994"), std::string::npos) << function;
    }
    // The name must match as a whole: neither a trailing blank nor a missing last letter is
    // accepted.
    for (const char* function : {"", "draw", "create ", "creat"}) {
        calendar().assignText("before");
        drawCalendar(function, request(1994, 5));
        EXPECT_EQ(calendar().text(), "before") << '"' << function << '"';
    }
}

// Year and month are each taken away in turn. One check at the end is enough, because a drawing by
// either call would have replaced the text.
TEST_F(CalendarWriting, ARequestWithoutStartLeavesTheTextAlone) {
    calendar().assignText("before");
    olva::CalendarRecord withoutYear = request(1994, 5);
    withoutYear.startYear.reset();
    drawCalendar("create", withoutYear);
    olva::CalendarRecord withoutMonth = request(1994, 5);
    withoutMonth.startMonth.reset();
    drawCalendar("create", withoutMonth);
    EXPECT_EQ(calendar().text(), "before");
}

TEST_F(CalendarWriting, LeavesScreenUpdatesFree) {
    drawCalendar("create", request(1994, 5));
    EXPECT_FALSE(runtime->screenUpdatesHeld());
}

}  // namespace

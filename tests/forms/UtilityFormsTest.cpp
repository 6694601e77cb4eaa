// Demo #3 and Demo #4: calendars that page by whole months from the month of opening, the
// clock, the converter, the values handed from one form to the other through the library,
// and the camera strip.

#include <string>
#include <vector>

#include "host/api/Constants.h"
#include "host/api/Text.h"
#include "tests/forms/FormsFixture.h"
#include "support/ObjectOfClass.h"

namespace forms::testing {
namespace {

// The title line of a calendar text, without its surrounding blanks.
std::string firstLineTrimmed(const std::string& text) {
    // Lines end at a carriage return. Without one, find gives npos and the whole text is taken; a
    // line of blanks alone comes out empty, since npos + 1 wraps to 0 in the last erase.
    std::string line = text.substr(0, text.find('\r'));
    line.erase(0, line.find_first_not_of(' '));
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}
// The month names of a three-month calendar: its second line, blanks squeezed.
std::string monthLine(const std::string& text) {
    // For a text without a carriage return, npos + 1 wraps to 0, so the first and only line is
    // read instead.
    const auto start = text.find('\r') + 1;
    std::string squeezed;
    for (char c : text.substr(start, text.find('\r', start) - start)) {
        // Skips a blank at the start or after another blank, so "  June   July " becomes "June
        // July " and the check after the loop removes the last one.
        if (c == ' ' && (squeezed.empty() || squeezed.back() == ' ')) continue;
        squeezed += c;
    }
    if (!squeezed.empty() && squeezed.back() == ' ') squeezed.pop_back();
    return squeezed;
}

// Adds nothing to FormsFixture; it gives these tests a suite name of their own.
class UtilityFormsTest : public FormsFixture {};

TEST_F(UtilityFormsTest, MonthButtonsPageFromTheMonthOfOpening) {
    host::FormInstance& form = open("Demo #3");
    EXPECT_EQ(firstLineTrimmed(textOf(form, "#calendar")), "March - 2024");
    struct Step {
        std::string button;
        std::string title;
    };
    // The steps build on each other, each starting from the month the one before left. #Bitmap5
    // goes back a month and #Bitmap7 forward, and the row crosses the turn of the year in both
    // directions, so the year has to change along with the month.
    const std::vector<Step> steps{
        {"#Bitmap5", "February - 2024"}, {"#Bitmap5", "January - 2024"}, {"#Bitmap5", "December - 2023"},
        {"#Bitmap7", "January - 2024"},  {"#Bitmap7", "February - 2024"},
    };
    for (const auto& [button, title] : steps) {
        click(form, button);
        EXPECT_EQ(firstLineTrimmed(textOf(form, "#calendar")), title) << button;
    }
}

// The calendar opens with the current month in the middle, and a click shifts all three names by
// one month. One click forward on #Bitmap11 and two back on #Bitmap12 end one month before the
// opening position, which shows that the paging also goes past it.
TEST_F(UtilityFormsTest, PageCornersMoveAllThreeMonths) {
    host::FormInstance& form = open("Demo #4");
    EXPECT_EQ(monthLine(textOf(form, "#calendar")), "February March April");
    click(form, "#Bitmap11");
    EXPECT_EQ(monthLine(textOf(form, "#calendar")), "March April May");
    click(form, "#Bitmap12");
    click(form, "#Bitmap12");
    EXPECT_EQ(monthLine(textOf(form, "#calendar")), "January February March");
}

TEST_F(UtilityFormsTest, TheClockFaceSetsItsHandsOnOpeningAndEveryMinute) {
    host::FormInstance& form = open("Demo #3");
    // 10:30: the minute hand points straight down from the face's centre.
    EXPECT_EQ(olva::test::objectAs<host::LineObject>(object(form, "#lineMins")).line().start, host::Point(240, 240));
    // The hand is 180 long and y grows downwards, so half past ends at 240 + 180 = 420 below the
    // centre and a quarter to at 240 - 180 = 60 to its left.
    EXPECT_EQ(olva::test::objectAs<host::LineObject>(object(form, "#lineMins")).line().end, host::Point(240, 420));
    // Fifteen minutes in milliseconds, passed on the runtime's clock without any real waiting.
    runtime_->advanceTime(15 * 60 * 1000);
    // 10:45: it points left.
    EXPECT_EQ(olva::test::objectAs<host::LineObject>(object(form, "#lineMins")).line().end, host::Point(60, 240));
}

TEST_F(UtilityFormsTest, ConverterTurnsDecimalIntoHexadecimalAndBack) {
    host::FormInstance& form = open("Demo #3");
    olva::test::objectAs<host::FieldObject>(object(form, "#decValue")).showValue(host::Value("255"));
    click(form, "#Button15");
    const std::string hex = textOf(form, "#hexValue");
    // Compared in lower case, so the test leaves open which case the converter writes.
    EXPECT_EQ(host::lower(hex), "ff");
    // Empties the decimal field first; otherwise the 255 typed above would satisfy the last check
    // even if #Button17 did nothing.
    olva::test::objectAs<host::FieldObject>(object(form, "#decValue")).showValue(host::Value());
    click(form, "#Button17");
    EXPECT_EQ(textOf(form, "#decValue"), "255");
}

TEST_F(UtilityFormsTest, ValuesSentByDemo3AreFetchedByDemo4) {
    host::FormInstance& sender = open("Demo #3");
    olva::test::objectAs<host::FieldObject>(object(sender, "#decValue")).showValue(host::Value("26"));
    olva::test::objectAs<host::FieldObject>(object(sender, "#hexValue")).showValue(host::Value("1A"));
    // #Button19 sends both fields and #Button4 on the other form fetches them. The sender is still
    // open when the receiver fetches, so this doesn't show whether the values outlast the sending
    // form.
    click(sender, "#Button19");

    host::FormInstance& receiver = open("Demo #4");
    click(receiver, "#Button4");
    EXPECT_EQ(textOf(receiver, "#hexValue"), "1A");
    EXPECT_EQ(textOf(receiver, "#decValue"), "26");
}

TEST_F(UtilityFormsTest, FetchingBeforeAnythingWasSentEmptiesBothFields) {
    host::FormInstance& form = open("Demo #4");
    // Both fields are filled beforehand so that the empty results must come from the fetch and not
    // from fields that were empty already.
    olva::test::objectAs<host::FieldObject>(object(form, "#hexValue")).showValue(host::Value("stale"));
    olva::test::objectAs<host::FieldObject>(object(form, "#decValue")).showValue(host::Value("stale"));
    click(form, "#Button4");
    EXPECT_EQ(textOf(form, "#hexValue"), "");
    EXPECT_EQ(textOf(form, "#decValue"), "");
}

TEST_F(UtilityFormsTest, TheCameraFlashesThroughItsFourFramesAndComesBack) {
    host::FormInstance& form = open("Demo #4");
    // Sets aside what the observer gathered while the form opened, so that the sleeps counted
    // below are those of the click.
    observer_.take();
    click(form, "testBit1");
    EXPECT_EQ(observer_.linesStartingWith("sleep"),
              (std::vector<std::string>{"sleep 10", "sleep 10", "sleep 10", "sleep 10"}));
    // A scroll of (0, 0) means the strip is back at its first frame once the click has been
    // handled.
    EXPECT_EQ(olva::test::objectAs<host::BitmapObject>(object(form, "testBit1")).scroll(), host::Point(0, 0));
}

TEST_F(UtilityFormsTest, EveryActionIsNamedInTheActionField) {
    host::FormInstance& form = open("Demo #3");
    focus(form, "#decValue");
    key(form, host::VK_Tab);
    // Only asks that some text appears after the Tab key; the wording is left open.
    EXPECT_FALSE(textOf(form, "#actionName").empty());
}

TEST_F(UtilityFormsTest, WithoutTheLibraryTheCalendarsKeepTheirStoredText) {
    // Has to come before the forms are opened, since the library already does its work on opening,
    // setting the calendar and the clock hands.
    startWithoutLibrary();
    host::FormInstance& oneMonth = open("Demo #3");
    EXPECT_EQ(firstLineTrimmed(textOf(oneMonth, "#calendar")), "May - 1994");
    // With the library this button pages a month forward; here the click must leave the title as
    // it was.
    click(oneMonth, "#Bitmap7");
    EXPECT_EQ(firstLineTrimmed(textOf(oneMonth, "#calendar")), "May - 1994");
    // This is the hand's stored end point; for the opening time of 10:30 the library would have
    // set (240, 420).
    EXPECT_EQ(olva::test::objectAs<host::LineObject>(object(oneMonth, "#lineMins")).line().end, host::Point(330, 85));

    host::FormInstance& threeMonths = open("Demo #4");
    // The first line of the three-month calendar carries only the year; the month names stand on
    // the second, which is why monthLine reads them.
    EXPECT_EQ(firstLineTrimmed(textOf(threeMonths, "#calendar")), "~ 1994 ~");
    EXPECT_EQ(monthLine(textOf(threeMonths, "#calendar")), "June July August");
}

}  // namespace
}  // namespace forms::testing

// The lines of the show commands.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include "host/play/ShowLines.h"
#include "host/play/StartTime.h"
#include "host/runtime/Clock.h"

namespace host::play {
namespace {

using Lines = std::vector<std::string>;

// Compares the lines that textLines, itemLine, stateLines, lineLine and scrollLine build with
// their exact text, since a transcript is compared as text. It also checks which names isItemName
// accepts and which start times readStartTime accepts. The functions are called directly on small
// values made in the tests, so no session or form is opened. The StartCase rows supply both the
// input and the name under which a failing case is reported.
TEST(TextLinesTest, BreaksAtCarriageReturnsKeepingTrailingBlanks) {
    EXPECT_EQ(textLines("#calendar", ""), (Lines{"text #calendar"}));
    EXPECT_EQ(textLines("Namex", "a.fsl"), (Lines{"text Namex", "| a.fsl"}));
    // A "\r" ends a line instead of parting two: the last one opens no empty line after "two",
    // while two in a row, as below, leave an empty line between.
    EXPECT_EQ(textLines("#notes", "one \rtwo\r"), (Lines{"text #notes", "| one ", "| two"}));
    EXPECT_EQ(textLines("#notes", "one\r\rthree"), (Lines{"text #notes", "| one", "| ", "| three"}));
    EXPECT_EQ(textLines("x", "\r"), (Lines{"text x", "| "}));
    EXPECT_EQ(textLines("x", "  \r \r"), (Lines{"text x", "|   ", "|  "}));
}

TEST(ItemLineTest, ShowsWhereThePictureCameFrom) {
    // One opaque black pixel is enough, because the line shows the picture's tag and not its
    // content; a picture without pixels shows as "empty".
    const Picture pixel = Picture::fromPixels(1, 1, {0xFF000000u});
    EXPECT_EQ(itemLine("#ovx502_01", pixel.tagged("7502")), "item #ovx502_01 7502");
    EXPECT_EQ(itemLine("#ovx001", pixel.tagged("stored")), "item #ovx001 stored");
    EXPECT_EQ(itemLine("#ovx001", Picture()), "item #ovx001 empty");
}

TEST(StateLinesTest, NothingRecorded) {
    EXPECT_EQ(stateLines({}), (Lines{"libfocus -", "pressed -", "default -"}));
}

TEST(StateLinesTest, ActiveItemsSortedByGroupIgnoringCase) {
    FormItemState state;
    state.focusItem = "#ovx502_03";
    state.pressedItem = "#ovx502_03";
    state.defaultItem = "#ovx001";
    state.defaultShown = true;
    state.activeItems = {{"#Page2.#ovxTabs_01", "#ovx501_01"},
                         {"#Page2.#Box45.#ovxTabs_02", "#ovx502_01"},
                         {"#Page2.#btnBox_01", "#ovx002"}};
    // The groups share "#Page2.#", so the letters after it decide the order: Box45, btnBox_01,
    // ovxTabs_01. They are put in above in another order.
    EXPECT_EQ(stateLines(state), (Lines{"libfocus #ovx502_03", "pressed #ovx502_03", "default #ovx001 shown",
                                        "active #Page2.#Box45.#ovxTabs_02 #ovx502_01",
                                        "active #Page2.#btnBox_01 #ovx002", "active #Page2.#ovxTabs_01 #ovx501_01"}));
    state.defaultShown = false;
    EXPECT_EQ(stateLines(state)[2], "default #ovx001 hidden");
}

TEST(GeometryLinesTest, PointsInWholeUnits) {
    EXPECT_EQ(lineLine("#lineMins", Point(240, 240), Point(396, 330)), "line #lineMins 240,240 396,330");
    EXPECT_EQ(scrollLine("testBit1", Point(32, 0)), "scroll testBit1 32,0");
}

TEST(ItemNameTest, PrefixAndThreeDigits) {
    // After "#ovx" come three digits; a suffix such as "_01" may follow and other text may stand
    // before. "#ovx50" is a digit short, and "#OVX001" shows that case counts.
    for (std::string_view name : {"#ovx502_01", "#ovx001", "x#ovx999"}) EXPECT_TRUE(isItemName(name)) << name;
    for (std::string_view name : {"#ovxTabs_01", "#ovx50", "#btnBox_01", "testBit1", "#OVX001"})
        EXPECT_FALSE(isItemName(name)) << name;
}

struct StartCase {
    std::string text;
    bool valid;
    // The case as a failing test names it: Valid_1994_05_18T10_20_30, Refused_ for the others.
    std::string name() const {
        // Names of parameterised tests must be non-empty and made of letters, digits and
        // underscores, so an empty text becomes "Empty" and "1994-05-18 10:20:30" becomes
        // Refused_1994_05_18_10_20_30. They must also differ from row to row.
        std::string plain = text.empty() ? "Empty" : text;
        for (char& c : plain)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return (valid ? "Valid_" : "Refused_") + plain;
    }
    friend void PrintTo(const StartCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class StartTimeTest : public testing::TestWithParam<StartCase> {};

TEST_P(StartTimeTest, ReadsLocalDateAndTime) {
    EXPECT_EQ(readStartTime(GetParam().text).has_value(), GetParam().valid) << GetParam().text;
}

// 29 February passes in 2024 and fails in 2023, which is no leap year. Hour 24 and minute 60 are
// out of range, and a month of one digit or a blank in place of the "T" is refused too.
INSTANTIATE_TEST_SUITE_P(Times, StartTimeTest,
                         testing::Values(StartCase{"1994-05-18T10:20:30", true}, StartCase{"2024-02-29T23:59:59", true},
                                         StartCase{"2023-02-29T10:00:00", false}, StartCase{"1994-13-01T10:00:00", false},
                                         StartCase{"1994-05-18 10:20:30", false}, StartCase{"1994-05-18T24:00:00", false},
                                         StartCase{"1994-05-18T10:60:00", false}, StartCase{"1994-5-18T10:20:30", false},
                                         StartCase{"", false}),
                         [](const testing::TestParamInfo<StartCase>& info) { return info.param.name(); });

TEST(StartTimeTest, SameMomentAsTheClock) {
    // An optional without a value is unequal to any number, so a failed read fails here as well.
    EXPECT_EQ(readStartTime("1994-05-18T10:20:30"), localMilliseconds(1994, 5, 18, 10, 20, 30));
}

}  // namespace
}  // namespace host::play

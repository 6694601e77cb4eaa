// The glue between a form and the library, seen on the template form: which events reach
// the library, what the form's callbacks show, and the journal line of each notification.

#include <string>
#include <vector>

#include "forms/glue/OperateJournal.h"
#include "host/api/Constants.h"
#include "tests/forms/FormsFixture.h"

namespace forms::testing {
namespace {

class GlueTest : public FormsFixture {
protected:
    GlueTest() : form(open("ovx_Base")) { observer_.take(); }
    host::FormInstance& form;
};

TEST_F(GlueTest, PressOnAGroupBoxBetweenItsItemsNeverReachesTheLibrary) {
    // Left of #ovx001 inside #btnBox_01: the box itself is the target.
    const host::Rect box = object(form, "#btnBox_01").pageRect();
    const host::Point between{box.x + 50, box.y + 30};
    press(form, between);
    runtime_->buttonUp(form, host::MouseButton::left);
    EXPECT_EQ(observer_.take(), std::vector<std::string>{});
    EXPECT_EQ(pictureTag(form, "#ovx001"), "7001");
}

TEST_F(GlueTest, EachOperatedItemWritesItsNotificationToTheJournal) {
    struct Case {
        std::string item;
        std::string journalLine;
    };
    // The side tabs are the sub-group of the top tabs: both levels are reported.
    const std::vector<Case> cases{
        {"#ovx502_03", "operate item=#ovx502_03 group=2 type=3 status=1 level=2 level1=1 level2=3"},
        {"#ovx501_02", "operate item=#ovx501_02 group=1 type=3 status=1 level=1 level1=2 level2=1"},
        {"#ovx004", "operate item=#ovx004 group=1 type=1 status=1 level=1 level1=4 level2=0"},
    };
    for (const auto& [item, journalLine] : cases) {
        click(form, item);
        EXPECT_EQ(observer_.linesStartingWith("operate"), std::vector<std::string>{journalLine}) << item;
        observer_.take();
    }
}

TEST_F(GlueTest, RightClickOnAnItemNamesItOnTheStatusLine) {
    click(form, "#ovx502_03", host::MouseButton::right);
    EXPECT_EQ(observer_.linesStartingWith("status"), std::vector<std::string>{"status mouseRightClick on #ovx502_03"});
}

TEST_F(GlueTest, RightPressReleasedElsewhereShowsNothing) {
    press(form, centreOf(object(form, "#ovx502_03")), host::MouseButton::right);
    runtime_->pointerMove(form, centreOf(object(form, "#ovx001")));
    runtime_->buttonUp(form, host::MouseButton::right);
    EXPECT_EQ(observer_.linesStartingWith("status"), std::vector<std::string>{});
}

TEST_F(GlueTest, KeysReachTheLibraryThroughTheFormsPreFilter) {
    click(form, "#ovx502_02");
    observer_.take();
    key(form, host::VK_Space);
    EXPECT_EQ(observer_.linesStartingWith("operate"),
              std::vector<std::string>{"operate item=#ovx502_02 group=2 type=3 status=1 level=2 level1=1 level2=2"});
}

TEST_F(GlueTest, EnterWithoutAnItemInFocusIsNotTakenByTheLibrary) {
    // The template attaches Ok as its default but nothing switches the default on.
    key(form, host::VK_Return);
    EXPECT_EQ(observer_.linesStartingWith("operate"), std::vector<std::string>{});
}

TEST_F(GlueTest, ClosingTheFormClosesItsHandleOnTheLibrary) {
    runtime_->closeForm(form);
    // A fresh opening opens the library anew and sets the groups up again.
    host::FormInstance& reopened = open("ovx_Base");
    EXPECT_EQ(observer_.linesStartingWith("info"), std::vector<std::string>{});
    EXPECT_EQ(pictureTag(reopened, "#ovx501_01"), "7501");
}

TEST(OperateJournalLine, WritesEveryFieldInOrderAndADashForAnUnsetOne) {
    olva::OvxRecord record;
    record.ovxGroupId = 2;
    record.ovxType = 3;
    record.ovxStatus = 1;
    record.ovxLevelId = 2;
    record.ovxLevel1 = 1;
    std::string line;
    writeOperateJournalLine(record, line);
    EXPECT_EQ(line, "operate item=- group=2 type=3 status=1 level=2 level1=1 level2=-");
    // The next notification's line takes the room of the last, not its text.
    writeOperateJournalLine(olva::OvxRecord{}, line);
    EXPECT_EQ(line, "operate item=- group=- type=- status=- level=- level1=- level2=-");
}

// Numbers of more than one digit, negative ones and the widest of all are written whole, and
// the line made again in the same text holds nothing of the longer line before it.
TEST(OperateJournalLine, WritesWideAndNegativeNumbersWholeAndKeepsNothingOfTheLineBefore) {
    olva::OvxRecord widest;
    widest.ovxGroupId = -32768;
    widest.ovxType = 32767;
    widest.ovxStatus = -1;
    widest.ovxLevelId = 10;
    widest.ovxLevel1 = -32768;
    widest.ovxLevel2 = -32768;
    std::string line;
    writeOperateJournalLine(widest, line);
    EXPECT_EQ(line, "operate item=- group=-32768 type=32767 status=-1 level=10 level1=-32768 level2=-32768");
    olva::OvxRecord narrow;
    narrow.ovxGroupId = 9;
    narrow.ovxType = 0;
    writeOperateJournalLine(narrow, line);
    EXPECT_EQ(line, "operate item=- group=9 type=0 status=- level=- level1=- level2=-");
}

}  // namespace
}  // namespace forms::testing

// Demo #1: the side tabs choose the kind of file the list shows, Ok, Cancel and Help act on
// the list, Ok is the default while the focus is in the list, and the form's action
// pre-filter joins the list, the side tabs and the buttons into one keyboard cycle.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include <cctype>
#include <ostream>

#include "host/api/Constants.h"
#include "tests/forms/FormsFixture.h"
#include "support/ObjectOfClass.h"

namespace forms::testing {
namespace {

class FileChooserTest : public FormsFixture {
protected:
    host::FormInstance& openChooser() {
        host::FormInstance& form = open("Demo #1");
        observer_.take();
        return form;
    }
};

TEST_F(FileChooserTest, OpensListingTheForms) {
    host::FormInstance& form = openChooser();
    EXPECT_EQ(listedNames(form, "#fileList"), (std::vector<std::string>{"CUSTOMER.FSL", "INVOICE.FSL", "ORDERS.FSL"}));
}

TEST_F(FileChooserTest, EachSideTabListsTheFilesOfItsKind) {
    struct Case {
        std::string sideTab;
        std::vector<std::string> listed;
    };
    const std::vector<Case> cases{
        {"#ovx502_02", {"TOOLS.LSL", "UTILS.LSL"}},
        {"#ovx502_03", {"LATEORD.QBE", "REGION.QBE"}},
        {"#ovx502_04", {"LABELS.RSL", "MONTHLY.RSL"}},
        {"#ovx502_05", {"BACKUP.SSL", "STARTUP.SSL"}},
        {"#ovx502_06", {"FILE_DB.DB", "NOTEBOOK.DB", "ovxIcons.db"}},
        {"#ovx502_01", {"CUSTOMER.FSL", "INVOICE.FSL", "ORDERS.FSL"}},
        // The tab that is already on lists its files again, not twice.
        {"#ovx502_01", {"CUSTOMER.FSL", "INVOICE.FSL", "ORDERS.FSL"}},
    };
    host::FormInstance& form = openChooser();
    for (const auto& [sideTab, listed] : cases) {
        click(form, sideTab);
        EXPECT_EQ(listedNames(form, "#fileList"), listed) << sideTab;
    }
}

TEST_F(FileChooserTest, AKindWithoutFilesShowsAnEmptyListAndOkAnEmptyName) {
    for (const char* query : {"LATEORD.QBE", "REGION.QBE"}) std::filesystem::remove(workingDirectory() / query);
    host::FormInstance& form = openChooser();
    click(form, "#ovx502_03");
    EXPECT_EQ(listedNames(form, "#fileList"), std::vector<std::string>{});
    click(form, "#ovx001");
    EXPECT_EQ(observer_.linesStartingWith("status open up"), std::vector<std::string>{"status open up "});
}

TEST_F(FileChooserTest, OkNamesTheFileOfTheCurrentRow) {
    host::FormInstance& form = openChooser();
    click(form, "#ovx001");
    EXPECT_EQ(observer_.linesStartingWith("status open up"), std::vector<std::string>{"status open up CUSTOMER.FSL"});
}

TEST_F(FileChooserTest, HelpShowsThatNoHelpIsAvailable) {
    host::FormInstance& form = openChooser();
    click(form, "#ovx004");
    EXPECT_EQ(observer_.linesStartingWith("info"), std::vector<std::string>{"info Help | Not available"});
}

TEST_F(FileChooserTest, CancelClosesTheForm) {
    host::FormInstance& form = openChooser();
    click(form, "#ovx002");
    EXPECT_EQ(observer_.linesStartingWith("close"), std::vector<std::string>{"close Demo #1"});
    EXPECT_EQ(runtime_->findForm("Demo #1"), nullptr);
}

// Cancel closes the form from within its own notification; what the operation would paint
// afterwards belongs to a form that is gone, and is neither painted nor reported, also while
// another open form has an item of the same name.
TEST_F(FileChooserTest, NothingIsPaintedOnceCancelHasClosedTheForm) {
    struct Case {
        std::string how;
        bool byKeyboard;
    };
    const std::vector<Case> cases{{"click", false}, {"Space", true}};
    host::FormInstance& other = open("ovx_Base");
    const std::string otherCancelLook = pictureTag(other, "#ovx002");
    for (const auto& [how, byKeyboard] : cases) {
        SCOPED_TRACE(how);
        host::FormInstance& form = openChooser();
        if (byKeyboard) {
            focus(form, "#ovx002");
            observer_.take();
            key(form, host::VK_Space);
        } else {
            click(form, "#ovx002");
        }
        std::vector<std::string> lines = observer_.take();
        const auto closed = std::find(lines.begin(), lines.end(), "close Demo #1");
        ASSERT_NE(closed, lines.end());
        const bool paintedAfterClosing =
            std::any_of(closed, lines.end(), [](const std::string& line) { return line.starts_with("paint"); });
        EXPECT_FALSE(paintedAfterClosing) << ::testing::PrintToString(lines);
        EXPECT_EQ(pictureTag(other, "#ovx002"), otherCancelLook);
    }
}

TEST_F(FileChooserTest, EnterInTheListPushesOkTheDefault) {
    host::FormInstance& form = openChooser();
    focus(form, "Namex");
    observer_.take();
    key(form, host::VK_Return);
    EXPECT_EQ(observer_.linesStartingWith("status open up"), std::vector<std::string>{"status open up CUSTOMER.FSL"});
}

TEST_F(FileChooserTest, EnterOnASideTabOperatesTheTabNotTheDefault) {
    host::FormInstance& form = openChooser();
    focus(form, "Namex");
    key(form, host::VK_Tab);  // to the first side tab
    ASSERT_EQ(focusName(form), "#ovx502_01");
    observer_.take();
    key(form, host::VK_Return);
    EXPECT_EQ(observer_.linesStartingWith("status open up"), std::vector<std::string>{});
    EXPECT_EQ(observer_.linesStartingWith("operate item=#ovx502_01").size(), 1u);
}

struct CycleStep {
    std::string from;
    int key;
    bool shift;
    std::string to;
    // The step as a failing test names it: FromNamexByTabTo_ovx502_01.
    std::string name() const {
        const auto plain = [](std::string text) {
            for (char& c : text)
                if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
            return text;
        };
        const char* keyName = key == host::VK_Tab ? "Tab" : key == host::VK_Up ? "Up" : key == host::VK_Down ? "Down"
                            : key == host::VK_Left ? "Left" : key == host::VK_Right ? "Right" : "Key";
        return "From" + plain(from) + "By" + (shift ? "ShiftTab" : keyName) + "To" + plain(to);
    }
    friend void PrintTo(const CycleStep& step, std::ostream* os) { *os << step.name(); }
};

// The keyboard cycle: list, the six side tabs, Ok, Cancel, Help, list; backwards the same.
const std::vector<CycleStep> keyboardCycle{
    {"Namex", host::VK_Tab, false, "#ovx502_01"},
    {"#ovx502_06", host::VK_Tab, false, "#ovx001"},
    {"#ovx502_06", host::VK_Down, false, "#ovx001"},
    {"#ovx004", host::VK_Tab, false, "Namex"},
    {"#ovx004", host::VK_Right, false, "Namex"},
    {"Namex", host::VK_Tab, true, "#ovx004"},
    {"#ovx001", host::VK_Tab, true, "#ovx502_06"},
    {"#ovx001", host::VK_Left, false, "#ovx502_06"},
    {"#ovx502_01", host::VK_Up, false, "Namex"},
    {"#ovx502_01", host::VK_Tab, true, "Namex"},
    // Inside the groups the library moves the focus.
    {"#ovx502_02", host::VK_Down, false, "#ovx502_03"},
    {"#ovx002", host::VK_Right, false, "#ovx004"},
};

class KeyboardCycleTest : public FileChooserTest, public ::testing::WithParamInterface<CycleStep> {};

TEST_P(KeyboardCycleTest, MovesTheFocusAlongTheCycle) {
    host::FormInstance& form = openChooser();
    focus(form, GetParam().from);
    ASSERT_EQ(focusName(form), GetParam().from);
    key(form, GetParam().key, GetParam().shift);
    EXPECT_EQ(focusName(form), GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(Steps, KeyboardCycleTest, ::testing::ValuesIn(keyboardCycle),
                         [](const ::testing::TestParamInfo<CycleStep>& info) { return info.param.name(); });

TEST_F(FileChooserTest, TheArrowKeysInsideTheListKeepTheirOwnMeaning) {
    host::FormInstance& form = openChooser();
    focus(form, "Namex");
    key(form, host::VK_Down);
    EXPECT_EQ(focusName(form), "Namex");
    EXPECT_EQ(olva::test::objectAs<host::TableFrameObject>(object(form, "#fileList")).tableFrame().currentRow, 1);
}

TEST_F(FileChooserTest, TheCycleWorksWithoutTheLibrary) {
    startWithoutLibrary();
    host::FormInstance& form = openChooser();
    focus(form, "Namex");
    key(form, host::VK_Tab);
    EXPECT_EQ(focusName(form), "#ovx502_01");
    // Without the library the list keeps what the table held.
    EXPECT_EQ(listedNames(form, "#fileList"), (std::vector<std::string>{"CUSTOMER.FSL", "INVOICE.FSL", "ORDERS.FSL"}));
}

}  // namespace
}  // namespace forms::testing

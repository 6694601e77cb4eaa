// Sequences of input on the template form after which the library's state once broke its own
// rules: a key on a tab's label that filed the tab under a group of its own, a press that
// stayed pressed because its release never came, and looks of one form painted on another
// form's items of the same names. After each, the state and the looks agree:
// every active entry belongs to a group box, each tab group has one tab on, nothing is
// pressed once the button is up.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "host/api/Constants.h"
#include "host/play/LibraryState.h"
#include "support/FormsKept.h"
#include "tests/forms/FormsFixture.h"

namespace forms::testing {
namespace {

using ActiveItems = std::vector<std::pair<std::string, std::string>>;

class ItemStateRulesTest : public FormsFixture {
protected:
    ItemStateRulesTest() : form(open("ovx_Base")) { observer_.take(); }

    host::FormItemState state() {
        std::string problem;
        auto read = host::play::itemStateOf(*runtime_, form, problem);
        if (!read) throw std::runtime_error(problem);
        return *read;
    }
    // The label of an item: the text object inside it, which has no name of its own.
    host::Object& labelOf(std::string_view item) { return *object(form, item).children().front(); }
    void pressAt(host::Point point) { press(form, point); }
    void release() { runtime_->buttonUp(form, host::MouseButton::left); }
    std::vector<std::string> topTabLooks() {
        std::vector<std::string> looks;
        for (const char* tab : {"#ovx501_01", "#ovx501_02", "#ovx501_03", "#ovx501_04"})
            looks.push_back(pictureTag(form, tab));
        return looks;
    }

    host::FormInstance& form;
};

const std::string sideTabs = "#Page2.#Box3.#ovxTabs_02";
const std::string buttons = "#Page2.#btnBox_01";
const std::string topTabs = "#Page2.#ovxTabs_01";

// The host's focus rests on the label of the second top tab (as a form's own moveTo can put
// it there); the library's focus is on the tab. The key operates the tab in the top tabs'
// group: the first tab goes off, the linked side tabs switch over.
TEST_F(ItemStateRulesTest, AKeyWhileTheFocusIsOnATabsLabelOperatesTheTabInItsOwnGroup) {
    struct Case {
        std::string key;
        int vCharCode;
        std::string focusAfterwards;
        std::vector<std::string> topTabLooks;  // image codes: 1501 off, 7501 on, 5501 off with focus, 9501 on with focus
    };
    const std::vector<Case> cases{
        {"Space", host::VK_Space, "#ovx501_02", {"1501", "9501", "1501", "1501"}},
        {"Enter", host::VK_Return, "#ovx501_03", {"1501", "7501", "5501", "1501"}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.key);
        click(form, "#ovx002");
        runtime_->focusObject(form, labelOf("#ovx501_02"));
        observer_.take();
        key(form, testCase.vCharCode);

        const host::FormItemState after = state();
        EXPECT_EQ(after.focusItem, testCase.focusAfterwards);
        EXPECT_EQ(after.activeItems, (ActiveItems{{sideTabs, "#ovx502_01"}, {buttons, "#ovx002"}, {topTabs, "#ovx501_02"}}));
        EXPECT_EQ(topTabLooks(), testCase.topTabLooks);
        EXPECT_EQ(observer_.linesStartingWith("operate"),
                  std::vector<std::string>{"operate item=#ovx501_02 group=1 type=3 status=1 level=1 level1=2 level2=1"});
        observer_.take();
        // Back to the opening state for the next case.
        click(form, "#ovx501_01");
        observer_.take();
    }
}

// An arrow key aimed at the label of the focused active tab steps on within the group; the
// tab it leaves stays on.
TEST_F(ItemStateRulesTest, AnArrowKeyWhileTheFocusIsOnATabsLabelKeepsTheActiveTabOn) {
    click(form, "#ovx002");
    runtime_->focusObject(form, labelOf("#ovx501_01"));
    key(form, host::VK_Right);
    EXPECT_EQ(state().focusItem, "#ovx501_02");
    EXPECT_EQ(topTabLooks(), (std::vector<std::string>{"7501", "5501", "1501", "1501"}));
    EXPECT_EQ(state().activeItems, (ActiveItems{{sideTabs, "#ovx502_01"}, {buttons, "#ovx002"}, {topTabs, "#ovx501_01"}}));
}

// A tab is pressed; before its release comes the button is pressed again elsewhere (the
// release was lost), and released. The first press ends unoperated, nothing stays pressed.
TEST_F(ItemStateRulesTest, APressWhoseReleaseNeverCameEndsWhenTheButtonIsPressedAgain) {
    struct Case {
        std::string secondPressOn;
        host::Point where;
        std::string pressedTabLook;
        std::string focusAfterwards;
    };
    const host::Rect buttonBox = object(form, "#btnBox_01").pageRect();
    const std::vector<Case> cases{
        {"a blank place of the form", {50, 50}, "5501", "#ovx501_02"},
        {"the push buttons' box between its items", {buttonBox.x + 50, buttonBox.y + 30}, "5501", "#ovx501_02"},
        {"a push button", centreOf(object(form, "#ovx005")), "1501", "#ovx005"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.secondPressOn);
        pressAt(centreOf(object(form, "#ovx501_02")));
        pressAt(testCase.where);
        release();
        release();
        const host::FormItemState after = state();
        EXPECT_EQ(after.pressedItem, "");
        EXPECT_EQ(after.focusItem, testCase.focusAfterwards);
        EXPECT_EQ(pictureTag(form, "#ovx501_02"), testCase.pressedTabLook);
        EXPECT_EQ(pictureTag(form, "#ovx501_01"), "7501");
        EXPECT_EQ(observer_.linesStartingWith("operate item=#ovx501"), std::vector<std::string>{});
        observer_.take();
    }
}

// The notebook's side tab is pressed; meanwhile a top tab of the template is operated, which
// leaves its items in the library's one paint batch. The pointer then leaves the pressed side
// tab: its restore look is painted alone, and the notebook's top tab of the same name as the
// template's operated one stays off.
TEST_F(ItemStateRulesTest, AStepOnOneFormPaintsNothingThatAStepOnAnotherFormBatched) {
    host::FormInstance& notebook = open("Demo #2");
    press(notebook, centreOf(object(notebook, "#ovx502_02")));
    click(form, "#ovx501_03");
    observer_.take();
    runtime_->pointerMove(notebook, centreOf(object(notebook, "#ovx502_04")));
    EXPECT_EQ(observer_.linesStartingWith("paint"), std::vector<std::string>{"paint #ovx502_02=2"});
    EXPECT_EQ(pictureTag(notebook, "#ovx501_01"), "7501");
    EXPECT_EQ(pictureTag(notebook, "#ovx501_03"), "1501");
}

}  // namespace
}  // namespace forms::testing

namespace forms::testing {
namespace {

host::FormItemState itemState(host::Runtime& runtime, const host::FormInstance& form) {
    std::string problem;
    auto read = host::play::itemStateOf(runtime, form, problem);
    if (!read) throw std::runtime_error(problem);
    return *read;
}

std::size_t formsKept(host::Runtime& runtime) { return olva::test::formsKeptByLibrary(runtime).value_or(0); }

class ClosedFormsState : public FormsFixture {};

// The library keeps a form's state only while the form is open, beside another form that stays
// open as on the desk; a template opened under the window handle of a closed one, once the
// handles have wrapped, starts as a template opened the first time does.
TEST_F(ClosedFormsState, GoesWithTheFormAndAHandleUsedAgainStartsAfresh) {
    open("Demo #3");
    const std::size_t keptForDemo3 = formsKept(*runtime_);
    host::FormInstance& first = open("ovx_Base");
    const std::uint16_t deadHandle = first.windowHandle();
    const host::FormItemState fresh = itemState(*runtime_, first);
    click(first, "#ovx502_04");
    ASSERT_EQ(itemState(*runtime_, first).focusItem, "#ovx502_04");
    EXPECT_EQ(formsKept(*runtime_), keptForDemo3 + 1);
    runtime_->closeForm(first);
    EXPECT_EQ(formsKept(*runtime_), keptForDemo3) << "only Demo #3's state is kept";

    for (int opening = 0; opening < 1000; ++opening) runtime_->closeForm(open("ovx_Base"));
    EXPECT_EQ(formsKept(*runtime_), keptForDemo3);

    // The handles wrap after the largest one, passing over the handles of open forms.
    runtime_->setNextWindowHandle(0xFFFF);
    runtime_->closeForm(open("ovx_Base"));
    runtime_->setNextWindowHandle(deadHandle);
    host::FormInstance& again = open("ovx_Base");
    ASSERT_EQ(again.windowHandle(), deadHandle);
    EXPECT_TRUE(itemState(*runtime_, again) == fresh) << "focus " << itemState(*runtime_, again).focusItem;
}

}  // namespace
}  // namespace forms::testing

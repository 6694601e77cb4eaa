// Enter, Space, the push of the default push button, the push-button event and the moves
// within a group by action, through the host's own key and action delivery.

#include "EventsForm.h"

#include "host/api/Constants.h"
#include "library/events/Navigation.h"
#include "library/items/ItemNames.h"

namespace events_test {
namespace {

using KeyboardHandling = EventsForm;

// The journal is compared as exact text, so field order and spacing matter in these lines. In the
// button lines level1 follows the item, 2 for #ovx002 and 1 for #ovx001, while level2 is 0. A tab
// line fills both: level1 is the main tab and level2 the side tab.
const std::string operate002 = "operate item=#ovx002 group=1 type=1 status=1 level=1 level1=2 level2=0";
const std::string operate001 = "operate item=#ovx001 group=1 type=1 status=1 level=1 level1=1 level2=0";

// rfind with position 0 can match only at the very start, which makes this a prefix test rather
// than a search through the line. An empty list gives false.
bool hasLineStartingWith(const std::vector<std::string>& lines, const std::string& start) {
    for (const auto& line : lines)
        if (line.rfind(start, 0) == 0) return true;
    return false;
}

// The step forward from #ovx002 lands on #ovx005, so the group's order is not the numeric one. The
// button is painted three times: 6 while pressed, 4 once the form has been notified, because it
// still has the focus, and 2 in the batch that gives #ovx005 its 4. The active button, the fourth
// value of stateOf, moves along with the focus.
TEST_F(KeyboardHandling, EnterOperatesTheFocusedPushButtonAndStepsToTheNext) {
    focus("#ovx002");
    // focus() alone leaves #ovx001 as the group's active button, so the active item is set
    // separately to agree with the focus.
    givenActive("#btnBox_01", "#ovx002");
    take();
    runSteps({
        {"Enter on #ovx002", [&] { key(host::VK_Return); },
         {"paint #ovx002=6", operate002, "paint #ovx002=4", "focus #ovx005", "paint #ovx002=2 #ovx005=4"},
         stateOf("#ovx005", "-", "hidden", "#ovx005", "#ovx501_01", "#ovx502_01")},
    });
    EXPECT_EQ(hostFocus(), "#ovx005");
}

// At the end of the group the key goes on to the host, which takes the focus out of the group.
TEST_F(KeyboardHandling, EnterOnTheLastPushButtonLetsTheFocusLeaveTheGroup) {
    focus("#ovx004");
    givenActive("#btnBox_01", "#ovx004");
    take();
    // False does not mean that nothing happened: the button is pressed, operated and restored
    // first, and only the step onward fails. The final 2 takes the focus look away, and both the
    // focus record and the active button end empty.
    EXPECT_FALSE(callAnyKey(host::VK_Return, "#ovx004"));
    EXPECT_EQ(take(), (std::vector<std::string>{
                          "paint #ovx004=6", "operate item=#ovx004 group=1 type=1 status=1 level=1 level1=4 level2=0",
                          "paint #ovx004=4", "paint #ovx004=2"}));
    EXPECT_EQ(state(), stateOf("-", "-", "hidden", "-", "#ovx501_01", "#ovx502_01"));
}

// The notification comes before the latch is painted, yet it already carries level2=1, the side
// tab that goes with the new main tab. The batch then turns #ovx501_01 off and #ovx501_02 on with
// focus (5). Stepping on leaves #ovx501_02 at 3, on without focus, because a latched tab stays on
// when the focus goes.
TEST_F(KeyboardHandling, EnterOnAFocusedTabSelectsItSwitchesTheSideTabsAndStepsOn) {
    focus("#ovx501_02");
    take();
    runSteps({
        {"Enter on #ovx501_02", [&] { key(host::VK_Return); },
         {"paint #ovx501_02=6", "operate item=#ovx501_02 group=1 type=3 status=1 level=1 level1=2 level2=1",
          "paint #ovx501_01=2 #ovx501_02=5 #ovx502_01=3", "focus #ovx501_03", "paint #ovx501_02=3 #ovx501_03=4"},
         stateOf("#ovx501_03", "-", "hidden", "#ovx001", "#ovx501_02", "#ovx502_01")},
    });
}

// The side tab remembered for a main tab comes back with it, painted in the same batch.
TEST_F(KeyboardHandling, KeyboardOnALinkedMainTabShowsTheSwitchedSideTabsAtOnce) {
    focus("#ovx501_02");
    tables().linkData.set(olva::formKeyText(formKey()) + ".#ovx501_02", "#ovx502_04");
    take();
    runSteps({
        {"Space on a main tab that remembers #ovx502_04", [&] { key(host::VK_Space); },
         {"paint #ovx501_02=6", "operate item=#ovx501_02 group=1 type=3 status=1 level=1 level1=2 level2=4",
          "paint #ovx501_01=2 #ovx501_02=5 #ovx502_01=2 #ovx502_04=3"},
         stateOf("#ovx501_02", "-", "hidden", "#ovx001", "#ovx501_02", "#ovx502_04")},
    });
}

// Space operates without the step that Enter adds, so neither focus nor host focus moves. The
// second Space still notifies the form, but as the tab is already latched the closing batch holds
// that tab alone: no old tab to turn off and no side tab to paint.
TEST_F(KeyboardHandling, SpaceOperatesTheFocusedTabAndStaysOnIt) {
    focus("#ovx501_03");
    take();
    runSteps({
        {"Space on #ovx501_03", [&] { key(host::VK_Space); },
         {"paint #ovx501_03=6", "operate item=#ovx501_03 group=1 type=3 status=1 level=1 level1=3 level2=1",
          "paint #ovx501_01=2 #ovx501_03=5 #ovx502_01=3"},
         stateOf("#ovx501_03", "-", "hidden", "#ovx001", "#ovx501_03", "#ovx502_01")},
        {"Space again on the now active tab", [&] { key(host::VK_Space); },
         {"paint #ovx501_03=6", "operate item=#ovx501_03 group=1 type=3 status=1 level=1 level1=3 level2=1",
          "paint #ovx501_03=5"},
         stateOf("#ovx501_03", "-", "hidden", "#ovx001", "#ovx501_03", "#ovx502_01")},
    });
    EXPECT_EQ(hostFocus(), "#ovx501_03");
}

// Focusing #plainField gives the host a focus but leaves the library's focus record empty, which
// is what lets Enter reach the default. The default ends at 3, the on look, rather than 4, because
// it was operated without receiving the focus.
TEST_F(KeyboardHandling, EnterWithoutAFocusRecordPushesTheShownDefault) {
    focus("#plainField");
    givenDefaultShown(true);
    take();
    runSteps({
        {"Enter in a field", [&] { key(host::VK_Return); },
         {"paint #ovx001=6", operate001, "paint #ovx001=3"},
         stateOf("-", "-", "shown", "#ovx001", "#ovx501_01", "#ovx502_01")},
    });
    EXPECT_EQ(hostFocus(), "#plainField");
}

// Enter and Space by what the form holds: a focus record, a shown default, neither.
TEST_F(KeyboardHandling, EnterAndSpaceByFocusRecordAndDefault) {
    struct Case {
        const char* what;
        int key;
        bool focusOn002;
        bool defaultShown;
        bool handled;
        std::vector<std::string> journal;
        std::string stateAfter;
    };
    // A focus record takes precedence over a shown default: the third row operates #ovx002, not
    // #ovx001, and leaves the default shown. Space does not fall back to the default, as the
    // second row shows, and a hidden default does not answer Enter.
    const Case cases[] = {
        {"Enter, nothing focused, default hidden", host::VK_Return, false, false, false, {},
         stateOf("-", "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01")},
        {"Space, nothing focused, default shown", host::VK_Space, false, true, false, {},
         stateOf("-", "-", "shown", "#ovx001", "#ovx501_01", "#ovx502_01")},
        {"Enter, item focused, default shown", host::VK_Return, true, true, true,
         {"paint #ovx002=6", operate002, "paint #ovx002=4", "focus #ovx005", "paint #ovx002=2 #ovx005=4"},
         stateOf("#ovx005", "-", "shown", "#ovx005", "#ovx501_01", "#ovx502_01")},
        {"another key, item focused", host::VK_Escape, true, false, false, {},
         stateOf("#ovx002", "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row opens the form again, since an earlier row may have moved the focus or the
        // active button. The take() after the setup drops whatever that wrote, so the journal
        // compared below belongs to the key alone.
        open();
        if (c.focusOn002) focus("#ovx002");
        givenDefaultShown(c.defaultShown);
        take();
        EXPECT_EQ(callAnyKey(c.key, c.focusOn002 ? "#ovx002" : "#plainField"), c.handled);
        EXPECT_EQ(take(), c.journal);
        EXPECT_EQ(state(), c.stateAfter);
    }
}

TEST_F(KeyboardHandling, AFocusRecordOrDefaultThatCannotBeAttachedRefusesTheKey) {
    givenFocusRecord("#ovx999_01");
    EXPECT_FALSE(callAnyKey(host::VK_Return, "#plainField"));
    EXPECT_FALSE(callAnyKey(host::VK_Space, "#plainField"));
    givenFocusRecord(std::nullopt);
    tables().defaultOvx.set(olva::formKeyText(formKey()), "#gone");
    givenDefaultShown(true);
    EXPECT_FALSE(callAnyKey(host::VK_Return, "#plainField"));
    EXPECT_TRUE(take().empty());
}

// As with the last push button, the key is reported unhandled although the tab was operated. The
// difference is in what remains: #ovx501_04 stays latched, so its last look is 3 and it is still
// the active main tab, with only the focus record emptied.
TEST_F(KeyboardHandling, EnterOnTheLastTabOperatesItThenLeavesItOnWithoutFocus) {
    focus("#ovx501_04");
    take();
    EXPECT_FALSE(callAnyKey(host::VK_Return, "#ovx501_04"));
    const auto lines = take();
    // back() on an empty vector is undefined, so the test has to stop here if nothing was
    // journaled.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "paint #ovx501_04=3");
    EXPECT_EQ(state(), stateOf("-", "-", "hidden", "#ovx001", "#ovx501_04", "#ovx502_01"));
}

// Leaving the group at either end: a push-button group forgets its active button, a tab
// group keeps its latched tab.
TEST_F(KeyboardHandling, MovesAtBothEndsOfAGroup) {
    struct Case {
        const char* focused;
        int command;
        std::vector<std::string> journal;
        std::string stateAfter;
    };
    // The look left behind depends on the item's own state. #ovx501_01 and #ovx502_01 are active
    // and fall back to 3, while #ovx502_06 is not and falls back to 2. The push buttons go to 2
    // and their group's active entry becomes "-".
    const Case cases[] = {
        {"#ovx001", host::moveLeft, {"paint #ovx001=2"}, stateOf("-", "-", "hidden", "-", "#ovx501_01", "#ovx502_01")},
        {"#ovx004", host::fieldForward, {"paint #ovx004=2"}, stateOf("-", "-", "hidden", "-", "#ovx501_01", "#ovx502_01")},
        {"#ovx501_01", host::moveLeft, {"paint #ovx501_01=3"}, stateOf("-", "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01")},
        {"#ovx501_01", host::moveUp, {"paint #ovx501_01=3"}, stateOf("-", "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01")},
        {"#ovx502_06", host::moveDown, {"paint #ovx502_06=2"}, stateOf("-", "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01")},
        {"#ovx502_01", host::fieldBackward, {"paint #ovx502_01=3"}, stateOf("-", "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.focused) + " " + std::to_string(c.command));
        open();
        focus(c.focused);
        take();
        // The action is passed on to the host, but the library has by then removed the focus look
        // and emptied the focus record.
        EXPECT_FALSE(callAnyAction(c.command, c.focused));
        EXPECT_EQ(take(), c.journal);
        EXPECT_EQ(state(), c.stateAfter);
    }
}

TEST_F(KeyboardHandling, MovesWithinAGroupByEveryDirectionAction) {
    struct Case {
        const char* focused;
        int command;
        const char* arrives;
        std::vector<std::string> journal;
        const char* activeButton;
    };
    // Forward, right and down act alike, as do backward, left and up. A batch lists items in a
    // fixed order, not in the order of the move: going back from #ovx002 paints #ovx001=4 before
    // #ovx002=2. In the last row #ovx502_01 arrives with 5 because it is the active side tab, and
    // the active push button stays #ovx001.
    const Case cases[] = {
        {"#ovx002", host::fieldForward, "#ovx005", {"focus #ovx005", "paint #ovx002=2 #ovx005=4"}, "#ovx005"},
        {"#ovx002", host::moveRight, "#ovx005", {"focus #ovx005", "paint #ovx002=2 #ovx005=4"}, "#ovx005"},
        {"#ovx002", host::moveDown, "#ovx005", {"focus #ovx005", "paint #ovx002=2 #ovx005=4"}, "#ovx005"},
        {"#ovx002", host::fieldBackward, "#ovx001", {"focus #ovx001", "paint #ovx001=4 #ovx002=2"}, "#ovx001"},
        {"#ovx002", host::moveLeft, "#ovx001", {"focus #ovx001", "paint #ovx001=4 #ovx002=2"}, "#ovx001"},
        {"#ovx002", host::moveUp, "#ovx001", {"focus #ovx001", "paint #ovx001=4 #ovx002=2"}, "#ovx001"},
        {"#ovx502_02", host::moveUp, "#ovx502_01", {"focus #ovx502_01", "paint #ovx502_01=5 #ovx502_02=2"}, "#ovx001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.focused) + " " + std::to_string(c.command));
        open();
        focus(c.focused);
        take();
        EXPECT_TRUE(callAnyAction(c.command, c.focused));
        EXPECT_EQ(take(), c.journal);
        EXPECT_EQ(state(), stateOf(c.arrives, "-", "hidden", c.activeButton, "#ovx501_01", "#ovx502_01"));
        EXPECT_EQ(hostFocus(), c.arrives);
    }
}

TEST_F(KeyboardHandling, OtherActionsAreLeftToTheHost) {
    focus("#ovx002");
    take();
    EXPECT_FALSE(callAnyAction(host::moveBegin, "#ovx002"));
    EXPECT_FALSE(callAnyAction(host::editInsertLine, "#ovx002"));
    EXPECT_TRUE(take().empty());
}

TEST_F(KeyboardHandling, ItemsWithoutTabStopAreSkipped) {
    // With #ovx005 out, forward from #ovx002 reaches #ovx004, and backward from there passes over
    // it again. Once #ovx004 is out as well, nothing is left ahead of #ovx002, so the same move
    // counts as leaving the group and clears its active button.
    givenNoTabStop("#ovx005");
    focus("#ovx002");
    take();
    EXPECT_TRUE(callAnyAction(host::fieldForward, "#ovx002"));
    EXPECT_EQ(take(), (std::vector<std::string>{"focus #ovx004", "paint #ovx002=2 #ovx004=4"}));
    EXPECT_TRUE(callAnyAction(host::fieldBackward, "#ovx004"));
    EXPECT_EQ(take(), (std::vector<std::string>{"focus #ovx002", "paint #ovx002=4 #ovx004=2"}));

    givenNoTabStop("#ovx004");
    EXPECT_FALSE(callAnyAction(host::fieldForward, "#ovx002"));
    EXPECT_EQ(take(), std::vector<std::string>{"paint #ovx002=2"});
    EXPECT_EQ(state(), stateOf("-", "-", "hidden", "-", "#ovx501_01", "#ovx502_01"));
}

// The item named in the call is not enough for a move: without a focus record the action is
// refused, although #ovx002 has a neighbour.
TEST_F(KeyboardHandling, WithoutAFocusRecordAMoveDoesNothing) {
    EXPECT_FALSE(callAnyAction(host::fieldForward, "#ovx002"));
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(state(), stateOf("-", "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01"));
}

TEST_F(KeyboardHandling, DirectionZeroMovesBackwards) {
    focus("#ovx502_03");
    take();
    bool moved = false;
    // The event is filled in by hand in the order moveOn relies on: target attached first, then
    // getMoreInfo1 to complete it. The result is kept outside the lambda so that it can be checked
    // afterwards.
    inForm([&] {
        olva::OvxEvent ovxInfo;
        ovxInfo.target = host::UIObject(*runtime);
        ovxInfo.target.attach("#ovx502_03");
        olva::getMoreInfo1(*lib, ovxInfo);
        moved = olva::moveOn(*lib, 0, ovxInfo);
    });
    EXPECT_TRUE(moved);
    EXPECT_EQ(state(), stateOf("#ovx502_02", "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01"));
}

// The label is resolved to its item, and one event runs the whole sequence of focus, pressed look,
// notification and latch. A side tab reports group=2 and level=2; level1=1 is the active main tab
// and level2=3 the side tab itself.
TEST_F(KeyboardHandling, PushButtonEventOnALabelOperatesTheItem) {
    pushButtonEvent("#ovx502_03:label");
    EXPECT_EQ(take(), (std::vector<std::string>{
                          "focus #ovx502_03", "paint #ovx502_03=6",
                          "operate item=#ovx502_03 group=2 type=3 status=1 level=2 level1=1 level2=3",
                          "paint #ovx502_01=2 #ovx502_03=5"}));
    EXPECT_EQ(state(), stateOf("#ovx502_03", "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_03"));
}

// A state line without its default entry.
std::string withoutDefault(std::string state) {
    const std::size_t start = state.find("default=");
    if (start == std::string::npos) return state;
    return state.erase(start, state.find(' ', start) - start);
}

// The push in one step presses the item as a left press does: the same focus and active
// entries and the same pressed look, with tab stop and without. Only a mouse press on a push
// button also hides the default push button (#ovx001=2).
TEST_F(KeyboardHandling, APushInOneStepPressesTheItemAsAMousePressDoes) {
    struct Case {
        const char* item;
        bool tabStop;
        std::vector<std::string> mousePress;  // the journal of the press alone
        std::vector<std::string> pushPress;   // the journal of the push up to its notification
    };
    const Case cases[] = {
        {"#ovx005", true, {"focus #ovx005", "paint #ovx001=2 #ovx002=2 #ovx005=6"},
         {"focus #ovx005", "paint #ovx002=2 #ovx005=6"}},
        {"#ovx005", false, {"paint #ovx001=2 #ovx005=6"}, {"paint #ovx005=6"}},
        {"#ovx501_03", true, {"focus #ovx501_03", "paint #ovx002=2 #ovx501_03=6"},
         {"focus #ovx501_03", "paint #ovx002=2 #ovx501_03=6"}},
        {"#ovx501_03", false, {"paint #ovx501_03=6"}, {"paint #ovx501_03=6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.tabStop ? " with tab stop" : " without tab stop"));
        std::string pressedState;
        for (const bool byMouse : {true, false}) {
            open();
            focus("#ovx002");
            if (!c.tabStop) givenNoTabStop(c.item);
            take();
            std::string stateDuringNotification;
            onOperate = [&](const olva::OvxRecord&) { stateDuringNotification = state(); };
            if (byMouse) {
                press(c.item);
                EXPECT_EQ(take(), c.mousePress);
                pressedState = state();
                continue;
            }
            pushButtonEvent(c.item);
            onOperate = nullptr;
            std::vector<std::string> journal = take();
            ASSERT_GE(journal.size(), c.pushPress.size());
            journal.resize(c.pushPress.size());
            EXPECT_EQ(journal, c.pushPress);
            // Beside the default, which only the mouse hides, the push stands as the press did.
            EXPECT_EQ(withoutDefault(stateDuringNotification), withoutDefault(pressedState));
        }
    }
}

// The word is matched without regard to case, as PUSHBUTTON shows. A plain field and the tab
// group's box are both refused, since neither is an item.
TEST_F(KeyboardHandling, OnlyThePushButtonWordAndItemsArePushed) {
    EXPECT_FALSE(callAnyEvent("press", "#ovx002"));
    EXPECT_FALSE(callAnyEvent("pushbutton", "#plainField"));
    EXPECT_FALSE(callAnyEvent("pushbutton", "#ovxTabs_01"));
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(callAnyEvent("PUSHBUTTON", "#ovx002"));
    EXPECT_TRUE(hasLineStartingWith(take(), operate002));
}

// A key that operates an item during a mouse press ends the press: the release then does nothing.
TEST_F(KeyboardHandling, AKeyEndsAMousePress) {
    press("#ovx002");
    take();
    EXPECT_TRUE(callAnyKey(host::VK_Space, "#ovx002"));
    EXPECT_TRUE(hasLineStartingWith(take(), operate002));
    // The second value is "-" because the key has cleared the pressed entry. That is why the
    // release below finds nothing to finish and returns false.
    EXPECT_EQ(state(), stateOf("#ovx002", "-", "hidden", "#ovx002", "#ovx501_01", "#ovx502_01"));
    EXPECT_FALSE(callAnyMouse("up", "#ovx002", "#ovx002"));
    EXPECT_TRUE(take().empty());
}

// The same through the host's own input: the key operates the pressed item once, and the
// release that follows neither paints nor operates it again.
TEST_F(KeyboardHandling, AKeyEndsAMousePressAndTheReleaseMakesNoClick) {
    struct Case {
        const char* item;
        std::vector<std::string> keyJournal;
        std::string stateAfterwards;
    };
    const Case cases[] = {
        {"#ovx002",
         {"paint #ovx002=6", operate002, "paint #ovx002=4"},
         stateOf("#ovx002", "-", "hidden", "#ovx002", "#ovx501_01", "#ovx502_01")},
        {"#ovx501_03",
         {"paint #ovx501_03=6", "operate item=#ovx501_03 group=1 type=3 status=1 level=1 level1=3 level2=1",
          "paint #ovx501_01=2 #ovx501_03=5 #ovx502_01=3"},
         stateOf("#ovx501_03", "-", "hidden", "#ovx001", "#ovx501_03", "#ovx502_01")},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.item);
        open();
        press(testCase.item);
        take();
        // The press has already moved the focus to the item, so Space acts on the very item that
        // is being held.
        key(host::VK_Space);
        EXPECT_EQ(take(), testCase.keyJournal);
        release();
        // Comparing with an empty vector instead of calling empty() makes a failure print the
        // unexpected lines.
        EXPECT_EQ(take(), std::vector<std::string>{}) << "the release after the key";
        EXPECT_EQ(state(), testCase.stateAfterwards);
    }
}

// A keyboard move off the pressed item ends its press without operating it.
TEST_F(KeyboardHandling, AMoveOffThePressedItemEndsThePress) {
    press("#ovx002");
    take();
    EXPECT_TRUE(callAnyAction(host::fieldForward, "#ovx002"));
    EXPECT_EQ(state(), stateOf("#ovx005", "-", "hidden", "#ovx005", "#ovx501_01", "#ovx502_01"));
    EXPECT_FALSE(callAnyMouse("up", "#ovx002", "#ovx002"));
    // This take() covers both the move and the release, so an operate line from either of them
    // would fail the test.
    EXPECT_FALSE(hasLineStartingWith(take(), "operate"));
}

TEST_F(KeyboardHandling, WithoutTheImageTableTheKeyEntriesLeaveEverythingToTheHost) {
    // A focused item is set up first, so that the refusals below come from the cleared flag and
    // not from a missing focus record.
    focus("#ovx002");
    take();
    lib->olvaInitOkay = false;
    EXPECT_FALSE(callAnyKey(host::VK_Return, "#ovx002"));
    EXPECT_FALSE(callAnyAction(host::fieldForward, "#ovx002"));
    EXPECT_FALSE(callAnyEvent("pushbutton", "#ovx002"));
    EXPECT_FALSE(callAnyMove("depart", "#plainField"));
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(state(), stateOf("#ovx002", "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01"));
}

// Whatever the form's ovxOperate does through the library, the operated item ends as its
// group's active item with the look of its own state.
TEST_F(KeyboardHandling, LibraryCallsInsideTheNotificationAreOverwrittenWhereTheyMeetTheOperatedItem) {
    focus("#ovx501_02");
    take();
    // The handler makes another tab active while #ovx501_02 is still being operated. The last
    // batch therefore turns off #ovx501_04, the tab active by then, and latches #ovx501_02 as
    // usual.
    onOperate = [&](const olva::OvxRecord&) { givenActive("#ovxTabs_01", "#ovx501_04"); };
    key(host::VK_Space);
    onOperate = nullptr;
    const auto lines = take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "paint #ovx501_02=5 #ovx501_04=2 #ovx502_01=3");
    EXPECT_EQ(state(), stateOf("#ovx501_02", "-", "hidden", "#ovx001", "#ovx501_02", "#ovx502_01"));
}

}  // namespace
}  // namespace events_test

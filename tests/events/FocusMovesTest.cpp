// Focus moves that the host makes on its own or that a form makes: the focus record, the
// looks, the active entries, refusals and the messages.

#include "EventsForm.h"

#include "host/api/Constants.h"

namespace events_test {
namespace {

using FocusMoves = EventsForm;

TEST_F(FocusMoves, TheHostBringsTheFocusFromAFieldToATab) {
    runSteps({
        {"focus to #ovx501_02", [&] { focus("#ovx501_02"); },
         {"paint #ovx501_02=4", "focus #ovx501_02"},
         stateOf("#ovx501_02", "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01")},
    });
}

TEST_F(FocusMoves, TheFormMovesTheFocusFromASideTabToAPushButton) {
    focus("#ovx502_06");
    givenActive("#ovxTabs_02", "#ovx502_02");
    take();
    runSteps({
        {"moveTo #ovx001", [&] { formMovesFocusTo("#ovx001"); },
         {"paint #ovx001=4 #ovx502_06=2", "focus #ovx001"},
         stateOf("#ovx001", "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_02")},
    });
}

// A form's move to a push button while another button of its box is the box's active one:
// that button is drawn off, whatever on look it had, and the button that gets the focus
// becomes the box's active one. The shown default stays shown.
TEST_F(FocusMoves, TheFormMovesTheFocusToAPushButtonWhileAnotherIsActive) {
    struct Case {
        const char* what;
        const char* focused;                    // the host brings the focus here first
        std::optional<std::string> activeButton;  // the box's active button, when not the set-up's
        bool defaultShown;
        const char* to;
        std::vector<std::string> journal;
        std::string stateAfter;
    };
    const Case cases[] = {
        {"from a side tab, the set-up's #ovx001 on", "#ovx502_06", std::nullopt, false, "#ovx002",
         {"paint #ovx001=2 #ovx002=4 #ovx502_06=2", "focus #ovx002"},
         stateOf("#ovx002", "-", "hidden", "#ovx002", "#ovx501_01", "#ovx502_01")},
        {"from a side tab, #ovx001 the shown default", "#ovx502_06", std::nullopt, true, "#ovx002",
         {"paint #ovx001=2 #ovx002=4 #ovx502_06=2", "focus #ovx002"},
         stateOf("#ovx002", "-", "shown", "#ovx002", "#ovx501_01", "#ovx502_01")},
        {"from the active top tab, #ovx005 active", "#ovx501_01", "#ovx005", false, "#ovx004",
         {"paint #ovx004=4 #ovx005=2 #ovx501_01=3", "focus #ovx004"},
         stateOf("#ovx004", "-", "hidden", "#ovx004", "#ovx501_01", "#ovx502_01")},
        // The host's own arrival at #ovx004 leaves #ovx001 the box's active button.
        {"within the box, from a focused button that is not the active one", "#ovx004", std::nullopt, false,
         "#ovx002", {"paint #ovx001=2 #ovx002=4 #ovx004=2", "focus #ovx002"},
         stateOf("#ovx002", "-", "hidden", "#ovx002", "#ovx501_01", "#ovx502_01")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        focus(c.focused);
        if (c.activeButton) givenActive("#btnBox_01", c.activeButton);
        givenDefaultShown(c.defaultShown);
        take();
        runSteps({{std::string("moveTo ") + c.to, [&] { formMovesFocusTo(c.to); }, c.journal, c.stateAfter}});
    }
}

// Leaving the items for a field: a push-button group forgets its active button, a tab
// group keeps its latched tab.
TEST_F(FocusMoves, TheFocusLeavesTheItemsForAField) {
    struct Case {
        const char* focused;
        const char* activeIn;
        std::vector<std::string> journal;
        std::string stateAfter;
    };
    const Case cases[] = {
        {"#ovx004", "#btnBox_01", {"paint #ovx004=2", "focus #plainField"},
         stateOf("-", "-", "hidden", "-", "#ovx501_01", "#ovx502_01")},
        {"#ovx501_03", "#ovxTabs_01", {"paint #ovx501_03=3", "focus #plainField"},
         stateOf("-", "-", "hidden", "#ovx001", "#ovx501_03", "#ovx502_01")},
        {"#ovx502_05", nullptr, {"paint #ovx502_05=2", "focus #plainField"},
         stateOf("-", "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focused);
        open();
        focus(c.focused);
        if (c.activeIn) givenActive(c.activeIn, c.focused);
        take();
        focus("#plainField");
        EXPECT_EQ(take(), c.journal);
        EXPECT_EQ(state(), c.stateAfter);
    }
}

TEST_F(FocusMoves, BetweenTwoItemsOfOneTabGroupTheLatchedTabStaysOn) {
    struct Case {
        const char* from;
        const char* to;
        std::vector<std::string> journal;
    };
    const Case cases[] = {
        {"#ovx501_02", "#ovx501_03", {"paint #ovx501_01=3 #ovx501_02=2 #ovx501_03=4", "focus #ovx501_03"}},
        {"#ovx501_01", "#ovx501_04", {"paint #ovx501_01=3 #ovx501_04=4", "focus #ovx501_04"}},
        {"#ovx501_03", "#ovx501_01", {"paint #ovx501_01=5 #ovx501_03=2", "focus #ovx501_01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        open();
        focus(c.from);
        take();
        formMovesFocusTo(c.to);
        EXPECT_EQ(take(), c.journal);
        EXPECT_EQ(state(), stateOf(c.to, "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01"));
    }
}

// A record that disagrees with the arriving item is corrected, with the note.
TEST_F(FocusMoves, AnArrivalNotRegisteredCorrectsTheRecordWithTheNote) {
    struct Case {
        bool recordedTabActive;
        std::string paint;
    };
    const Case cases[] = {{true, "paint #ovx002=4 #ovx501_03=3"}, {false, "paint #ovx002=4 #ovx501_03=2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paint);
        open();
        givenFocusRecord("#ovx501_03");
        if (c.recordedTabActive) givenActive("#ovxTabs_01", "#ovx501_03");
        take();
        focus("#ovx002");
        EXPECT_EQ(take(), (std::vector<std::string>{"status arrive, not due to mouse", "sleep 800", "status", c.paint,
                                                    "focus #ovx002"}));
        EXPECT_EQ(state(), stateOf("#ovx002", "-", "hidden", "#ovx001",
                                   c.recordedTabActive ? "#ovx501_03" : "#ovx501_01", "#ovx502_01"));
    }
}

TEST_F(FocusMoves, AnItemWithoutTabStopIsRefused) {
    givenNoTabStop("#ovx502_04");
    focus("#ovx502_04");
    EXPECT_EQ(take(), std::vector<std::string>{"refused #ovx502_04"});
    EXPECT_EQ(state(), stateOf("-", "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01"));
    focus("#ovx502_05");
    EXPECT_EQ(take(), (std::vector<std::string>{"paint #ovx502_05=4", "focus #ovx502_05"}));
}

TEST_F(FocusMoves, DepartureThatFindsNothingToDo) {
    EXPECT_TRUE(callAnyMove("depart", "#plainField"));  // no focus record
    focus("#ovx002");
    take();
    EXPECT_TRUE(callAnyMove("depart", "#ovx002"));  // the move is registered already
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(state(), stateOf("#ovx002", "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01"));
}

// The word is compared in lower case; other words and other objects by the rows of the dispatch.
TEST_F(FocusMoves, DispatchByWordAndDestination) {
    struct Case {
        const char* word;
        const char* destination;
        bool handled;
        int errorCode;
        std::vector<std::string> journal;
    };
    const Case cases[] = {
        {"canArrive", "#ovx502_03", true, host::noError, {}},
        {"CANARRIVE", "#ovx502_03", true, host::noError, {}},
        {"canArrive", "#ovx502_03:label", false, host::noError, {}},  // no bitmap
        {"canArrive", "#logo", false, host::noError, {}},
        {"canArrive", "#plainField", false, host::noError, {}},
        {"arrive", "#plainField", false, host::noError, {}},
        {"hover", "#plainField", false, host::noError, {}},
        {"Hover", "#ovx502_03", true, host::noError, {"status ovxMove: unrecognised eventType - hover"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + c.destination);
        int errorCode = -1;
        EXPECT_EQ(callAnyMove(c.word, c.destination, &errorCode), c.handled);
        EXPECT_EQ(errorCode, c.errorCode);
        EXPECT_EQ(take(), c.journal);
    }
    givenNoTabStop("#ovx502_03");
    int errorCode = -1;
    EXPECT_TRUE(callAnyMove("canarrive", "#ovx502_03", &errorCode));
    EXPECT_EQ(errorCode, host::cannotArrive);
}

// The registered move of a press leaves the pending batch alone, so the pressed look survives.
TEST_F(FocusMoves, APressRegistersItsMoveBeforeTheHostRaisesIt) {
    focus("#ovx002");
    take();
    press("#ovx005");
    EXPECT_EQ(take(), (std::vector<std::string>{"focus #ovx005", "paint #ovx001=2 #ovx002=2 #ovx005=6"}));
}

// A form method that runs inside a press's move and changes the focus record takes the press's
// registration away: the arrival that follows is one nobody registered, corrected with its note,
// and its batch replaces the press's own.
TEST_F(FocusMoves, APressWhoseRegistrationAFormMethodChangesArrivesAsUnregistered) {
    focus("#hookField");
    take();
    departHook = [&] { givenFocusRecord("#ovx002"); };
    press("#ovx005");
    departHook = nullptr;
    EXPECT_EQ(take(), (std::vector<std::string>{"status arrive, not due to mouse", "sleep 800", "status",
                                                "paint #ovx002=2 #ovx005=4", "focus #ovx005",
                                                "paint #ovx002=2 #ovx005=4"}));
    EXPECT_EQ(state(), stateOf("#ovx005", "#ovx005", "hidden", "#ovx005", "#ovx501_01", "#ovx502_01"));
}

// An arrival that nobody registered paints whatever the last step left in the batch with it.
TEST_F(FocusMoves, AnArrivalPaintsTheEntriesLeftInTheBatch) {
    inForm([&] { tables().bmpArray.set("#ovx004", 4); });  // as an earlier step on the form left it
    focus("#ovx501_02");
    EXPECT_EQ(take(), (std::vector<std::string>{"paint #ovx004=4 #ovx501_02=4", "focus #ovx501_02"}));
}

// A move the form makes during the notification runs the full departure, which empties the
// batch: the release's own looks are lost until the next paint.
TEST_F(FocusMoves, AMoveDuringTheNotificationDropsThePendingLooks) {
    onOperate = [&](const olva::OvxRecord&) {
        host::UIObject field(*runtime);
        field.attach("#plainField");
        field.moveTo();
    };
    press("#ovx502_03");
    take();
    release();
    onOperate = nullptr;
    EXPECT_EQ(take(), (std::vector<std::string>{
                          "operate item=#ovx502_03 group=2 type=3 status=1 level=2 level1=1 level2=3",
                          "paint #ovx502_03=3", "focus #plainField", "paint #ovx502_03=3"}));
    EXPECT_EQ(state(), stateOf("-", "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_03"));
}

}  // namespace
}  // namespace events_test

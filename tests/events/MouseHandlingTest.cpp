// Left and right presses on items through the host's own pointer delivery: the looks painted,
// the focus record, the active items, the pressed entry, the default and the notifications.

#include "EventsForm.h"

#include <algorithm>

#include "host/api/Constants.h"
#include "library/items/ItemNames.h"

namespace events_test {
namespace {

using MouseHandling = EventsForm;

// level2=1 is the side tab that comes with #ovx501_03, not part of the pressed tab's own name.
const std::string operate501_03 = "operate item=#ovx501_03 group=1 type=3 status=1 level=1 level1=3 level2=1";

// A tab is pressed, dragged out and back, and released over itself; it latches, the old
// active tab goes off, the linked side tabs switch and the form hears of it.
TEST_F(MouseHandling, TabPressedDraggedOutAndBackThenReleasedInside) {
    focus("#ovx002");
    givenActive("#btnBox_01", "#ovx002");
    take();
    runSteps({
        {"down on #ovx501_03", [&] { press("#ovx501_03"); },
         {"focus #ovx501_03", "paint #ovx002=2 #ovx501_03=6"},
         stateOf("#ovx501_03", "#ovx501_03", "hidden", "#ovx002", "#ovx501_01", "#ovx502_01")},
        // A crossing adds to the press's batch and paints all of it.
        {"pointer leaves the tab", [&] { hoverNowhere(); },
         {"paint #ovx002=2 #ovx501_03=4"},
         stateOf("#ovx501_03", "#ovx501_03", "hidden", "#ovx002", "#ovx501_01", "#ovx502_01")},
        {"pointer comes back", [&] { hover("#ovx501_03"); },
         {"paint #ovx002=2 #ovx501_03=6"},
         stateOf("#ovx501_03", "#ovx501_03", "hidden", "#ovx002", "#ovx501_01", "#ovx502_01")},
        {"up inside", [&] { release(); },
         {operate501_03, "paint #ovx501_01=2 #ovx501_03=5 #ovx502_01=3"},
         stateOf("#ovx501_03", "-", "hidden", "#ovx002", "#ovx501_03", "#ovx502_01")},
    });
    EXPECT_EQ(hostFocus(), "#ovx501_03");
}

// A release elsewhere writes two lines. Moving off the tab repaints the press's batch with the tab
// at 4, then the release restores the tab by itself. It ends at 4 and not 2 because the press gave
// it the focus, which it keeps.
TEST_F(MouseHandling, TabReleasedOutsideRestoresItsLookAndKeepsTheFocus) {
    focus("#ovx002");
    givenActive("#btnBox_01", "#ovx002");
    take();
    runSteps({
        {"down on #ovx501_03", [&] { press("#ovx501_03"); },
         {"focus #ovx501_03", "paint #ovx002=2 #ovx501_03=6"},
         stateOf("#ovx501_03", "#ovx501_03", "hidden", "#ovx002", "#ovx501_01", "#ovx502_01")},
        {"up over empty space", [&] { releaseOver("#plainField"); },
         {"paint #ovx002=2 #ovx501_03=4", "paint #ovx501_03=4"},
         stateOf("#ovx501_03", "-", "hidden", "#ovx002", "#ovx501_01", "#ovx502_01")},
    });
}

// The press hides the shown default before it moves the focus; the focused tab keeps on.
TEST_F(MouseHandling, PushButtonPressedWhileTheDefaultIsShownAndATabIsFocused) {
    focus("#ovx501_03");
    givenActive("#ovxTabs_01", "#ovx501_03");
    givenDefaultShown(true);
    take();
    runSteps({
        {"down on #ovx005", [&] { press("#ovx005"); },
         {"focus #ovx005", "paint #ovx001=2 #ovx005=6 #ovx501_03=3"},
         stateOf("#ovx005", "#ovx005", "hidden", "#ovx005", "#ovx501_03", "#ovx502_01")},
        {"up inside", [&] { release(); },
         {"operate item=#ovx005 group=1 type=1 status=1 level=1 level1=5 level2=0", "paint #ovx005=4"},
         stateOf("#ovx005", "-", "hidden", "#ovx005", "#ovx501_03", "#ovx502_01")},
    });
}

// A push button dragged off while held shows its off look, with focus where it takes the
// focus: never the on look, although the press has made it its group's active item and
// although it may have been the shown default.
TEST_F(MouseHandling, PushButtonDraggedOffWhileHeldShowsItsOffLook) {
    struct Case {
        const char* what;
        const char* button;
        bool tabStop;
        std::vector<std::string> pressed;  // the press's journal; coming back repaints its batch
        std::string draggedOff;
        std::string releasedOutside;
        std::string held;
        std::string released;
    };
    // In the second row the default is also the pressed button, so the batch names it once, with
    // the pressed look. In the third row the button takes no focus: there is no focus line, the
    // focus record stays "-", and the off look is 2 instead of 4, even though #ovx001 is the
    // active item.
    const Case cases[] = {
        {"#ovx005 while the default is shown", "#ovx005", true,
         {"focus #ovx005", "paint #ovx001=2 #ovx005=6"}, "paint #ovx001=2 #ovx005=4", "paint #ovx005=4",
         stateOf("#ovx005", "#ovx005", "hidden", "#ovx005", "#ovx501_01", "#ovx502_01"),
         stateOf("#ovx005", "-", "hidden", "#ovx005", "#ovx501_01", "#ovx502_01")},
        {"the shown default #ovx001 itself", "#ovx001", true,
         {"focus #ovx001", "paint #ovx001=6"}, "paint #ovx001=4", "paint #ovx001=4",
         stateOf("#ovx001", "#ovx001", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01"),
         stateOf("#ovx001", "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01")},
        {"the active #ovx001 without tab stop", "#ovx001", false,
         {"paint #ovx001=6"}, "paint #ovx001=2", "paint #ovx001=2",
         stateOf("-", "#ovx001", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01"),
         stateOf("-", "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        givenDefaultShown(true);
        if (!c.tabStop) givenNoTabStop(c.button);
        runSteps({
            {"down", [&] { press(c.button); }, c.pressed, c.held},
            {"pointer leaves the button", [&] { hoverNowhere(); }, {c.draggedOff}, c.held},
            {"pointer comes back", [&] { hover(c.button); }, {c.pressed.back()}, c.held},
            {"up over a field", [&] { releaseOver("#plainField"); }, {c.draggedOff, c.releasedOutside}, c.released},
        });
    }
}

// Tabs without tab stop take no focus; released outside they go back to off or on.
TEST_F(MouseHandling, TabsWithoutTabStop) {
    // The tab stop is taken from the group box, and the tabs inside it then go without focus. The
    // focus record therefore stays on #ovx002 through each press, and looks 4 and 5 do not appear:
    // an inactive tab goes back to 2 and the active one to 3. Even the tab operated at the end
    // latches with 3.
    givenNoTabStop("#ovxTabs_01");
    focus("#ovx002");
    take();
    runSteps({
        {"down on #ovx501_02", [&] { press("#ovx501_02"); },
         {"paint #ovx501_02=6"},
         stateOf("#ovx002", "#ovx501_02", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01")},
        {"up outside", [&] { releaseOver("#plainField"); },
         {"paint #ovx501_02=2", "paint #ovx501_02=2"},
         stateOf("#ovx002", "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01")},
        {"down on the active #ovx501_01", [&] { press("#ovx501_01"); },
         {"paint #ovx501_01=6"},
         stateOf("#ovx002", "#ovx501_01", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01")},
        {"up outside the active tab", [&] { releaseOver("#plainField"); },
         {"paint #ovx501_01=3", "paint #ovx501_01=3"},
         stateOf("#ovx002", "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01")},
        {"down on #ovx501_04", [&] { press("#ovx501_04"); },
         {"paint #ovx501_04=6"},
         stateOf("#ovx002", "#ovx501_04", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01")},
        {"up inside", [&] { release(); },
         {"operate item=#ovx501_04 group=1 type=3 status=1 level=1 level1=4 level2=1",
          "paint #ovx501_01=2 #ovx501_04=3 #ovx502_01=3"},
         stateOf("#ovx002", "-", "hidden", "#ovx001", "#ovx501_04", "#ovx502_01")},
    });
    EXPECT_EQ(hostFocus(), "#ovx002");
}

// A push button without tab stop is not recorded active by the press, only by the release.
TEST_F(MouseHandling, PushButtonWithoutTabStopBecomesActiveOnlyWhenOperated) {
    givenNoTabStop("#ovx004");
    runSteps({
        {"down on #ovx004", [&] { press("#ovx004"); },
         {"paint #ovx001=2 #ovx004=6"},
         stateOf("-", "#ovx004", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01")},
        {"up inside", [&] { release(); },
         {"operate item=#ovx004 group=1 type=1 status=1 level=1 level1=4 level2=0", "paint #ovx004=2"},
         stateOf("-", "-", "hidden", "#ovx004", "#ovx501_01", "#ovx502_01")},
    });
}

// Pressed entry, focus record and notification all name #ovx502_03 and not its label, so a release
// over the label counts as inside the item.
TEST_F(MouseHandling, PressAndReleaseOnALabelActOnTheItem) {
    runSteps({
        {"down on the label of #ovx502_03", [&] { press("#ovx502_03:label"); },
         {"focus #ovx502_03", "paint #ovx502_03=6"},
         stateOf("#ovx502_03", "#ovx502_03", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01")},
        {"up over the label", [&] { release(); },
         {"operate item=#ovx502_03 group=2 type=3 status=1 level=2 level1=1 level2=3",
          "paint #ovx502_01=2 #ovx502_03=5"},
         stateOf("#ovx502_03", "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_03")},
    });
}

// Released over another item or over empty space, the pressed item is restored, nothing is
// operated; a push button with tab stop keeps the focus and stays its group's active item.
TEST_F(MouseHandling, ReleaseOverAnotherItemRestoresWithoutNotification) {
    const char* const elsewhere[] = {"#ovx002", "#ovx501_02", "#ovx502_05:label", "#plainField"};
    for (const char* place : elsewhere) {
        SCOPED_TRACE(place);
        open();
        press("#ovx005");
        // The press's own lines are dropped here, which leaves the loop below to look at the
        // release alone.
        take();
        releaseOver(place);
        const auto lines = take();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "paint #ovx005=4");
        // Checking each line covers both items: neither the pressed button nor the item under the
        // pointer may be operated.
        for (const auto& line : lines) EXPECT_EQ(line.rfind("operate", 0), std::string::npos) << line;
        EXPECT_EQ(state(), stateOf("#ovx005", "-", "hidden", "#ovx005", "#ovx501_01", "#ovx502_01"));
    }
}

// The tab has the focus already, so the press writes no focus line. The release notifies again
// although the active tab does not change, and paints only #ovx501_01, with no side tab in the
// batch as there would be after a switch.
TEST_F(MouseHandling, ReleasingTheActiveTabNotifiesAgainAndLeavesItOn) {
    focus("#ovx501_01");
    take();
    runSteps({
        {"down on the active #ovx501_01", [&] { press("#ovx501_01"); },
         {"paint #ovx501_01=6"},
         stateOf("#ovx501_01", "#ovx501_01", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01")},
        {"up inside", [&] { release(); },
         {"operate item=#ovx501_01 group=1 type=3 status=1 level=1 level1=1 level2=1",
          "paint #ovx501_01=5"},
         stateOf("#ovx501_01", "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01")},
    });
}

// A press on any push button hides the default, the default itself included; a tab's does not.
TEST_F(MouseHandling, DefaultHiddenByAPressOnAnyPushButton) {
    struct Case {
        const char* item;
        bool shownBefore;
        std::vector<std::string> journal;
        const char* defaultAfter;
    };
    // The third row shows that #ovx001=2 is painted even if the default was hidden beforehand. In
    // the first row the default is itself pressed, so only its pressed look appears. The tab in
    // the last row leaves the default both unpainted and shown.
    const Case cases[] = {
        {"#ovx001", true, {"focus #ovx001", "paint #ovx001=6"}, "hidden"},
        {"#ovx002", true, {"focus #ovx002", "paint #ovx001=2 #ovx002=6"}, "hidden"},
        {"#ovx002", false, {"focus #ovx002", "paint #ovx001=2 #ovx002=6"}, "hidden"},
        {"#ovx501_02", true, {"focus #ovx501_02", "paint #ovx501_02=6"}, "shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.shownBefore ? " with the default shown" : " with the default hidden"));
        open();
        givenDefaultShown(c.shownBefore);
        press(c.item);
        EXPECT_EQ(take(), c.journal);
        // Only the default's part of the state is searched for, because focus, pressed entry and
        // active items differ from row to row. The same check after the release makes sure that
        // letting go does not bring a hidden default back.
        EXPECT_NE(state().find(std::string("default=#ovx001:") + c.defaultAfter), std::string::npos) << state();
        release();
        EXPECT_NE(state().find(std::string("default=#ovx001:") + c.defaultAfter), std::string::npos) << state();
    }
}

// Both lookups, default and pressed item, mean #ovx001 here. It ends at 4 because it now has the
// focus and the default is hidden; the on look 3 does not return.
TEST_F(MouseHandling, TheDefaultPressedHidesItselfAndEndsWithTheFocusLook) {
    givenDefaultShown(true);
    runSteps({
        {"down on #ovx001", [&] { press("#ovx001"); },
         {"focus #ovx001", "paint #ovx001=6"},
         stateOf("#ovx001", "#ovx001", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01")},
        {"up inside", [&] { release(); },
         {"operate item=#ovx001 group=1 type=1 status=1 level=1 level1=1 level2=0", "paint #ovx001=4"},
         stateOf("#ovx001", "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01")},
    });
}

// Crossing from the pressed item onto its own label keeps the pressed look.
TEST_F(MouseHandling, MovingOntoTheItemsOwnLabelKeepsThePressedLook) {
    press("#ovx502_04");
    take();
    hover("#ovx502_04:label");
    // The loop accepts a repaint or none at all, as long as the look remains the pressed one.
    for (const auto& line : take()) EXPECT_EQ(line, "paint #ovx502_04=6");
    // The pointer has to leave first, so that coming back over the label is a real change, from 4
    // to 6.
    hoverNowhere();
    EXPECT_EQ(take().back(), "paint #ovx502_04=4");
    hover("#ovx502_04:label");
    EXPECT_EQ(take().back(), "paint #ovx502_04=6");
}

TEST_F(MouseHandling, CrossingsWithoutTheLeftButtonDoNothing) {
    press("#ovx502_04");
    take();
    // The last argument tells whether the left button is held. The same crossing is ignored with
    // false and paints the off look with true.
    EXPECT_FALSE(callAnyMouse("isInOut4olva", "#ovx502_04", "#plainField", false));
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(callAnyMouse("isInOut4olva", "#ovx502_04", "#plainField", true));
    EXPECT_EQ(take(), std::vector<std::string>{"paint #ovx502_04=4"});
    // Crossings of other objects than the pressed item do not count.
    EXPECT_FALSE(callAnyMouse("isInOut4olva", "#ovx502_05", "#ovx502_05", true));
    EXPECT_TRUE(take().empty());
}

// The words "exit" and "enter" give the same looks as the crossings; the word decides.
TEST_F(MouseHandling, ExitAndEnterWords) {
    struct Case {
        const char* word;
        const char* target;
        const char* hit;
        bool handled;
        std::vector<std::string> journal;
    };
    // The second row names #plainField as the object under the pointer and still gets the pressed
    // look, so the place is not consulted. Case does not matter for the word. Exit gives 5 because
    // #ovx501_01 is active and focused. The other tab is refused for both words, as it is not the
    // pressed item.
    const Case cases[] = {
        {"exit", "#ovx501_01", "#ovx501_01", true, {"paint #ovx501_01=5"}},
        {"Enter", "#ovx501_01", "#plainField", true, {"paint #ovx501_01=6"}},
        {"exit", "#ovx501_02", "#ovx501_02", false, {}},
        {"enter", "#ovx501_02", "#ovx501_02", false, {}},
        {"wobble", "#ovx501_01", "#ovx501_01", false, {}},
    };
    focus("#ovx501_01");
    // One press serves all the rows, since neither exit nor enter ends it. The rows therefore run
    // in sequence on the same form and are not independent.
    press("#ovx501_01");
    take();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " on " + c.target);
        EXPECT_EQ(callAnyMouse(c.word, c.target, c.hit), c.handled);
        EXPECT_EQ(take(), c.journal);
    }
}

// Three of the words depend on the left press's entry, while rightUp depends on a record of its
// own, mausRightPressed. With neither filled, each word returns false and leaves journal and state
// as they were.
TEST_F(MouseHandling, WordsThatNeedAPressDoNothingWithoutOne) {
    for (const char* word : {"up", "exit", "enter", "rightUp"}) {
        SCOPED_TRACE(word);
        EXPECT_FALSE(callAnyMouse(word, "#ovx002", "#ovx002"));
        EXPECT_TRUE(take().empty());
        EXPECT_EQ(state(), stateOf("-", "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01"));
    }
}

// The group box is refused just like the plain field: it holds items but is neither one itself nor
// inside one.
TEST_F(MouseHandling, ATargetNeitherABitmapNorInsideOneIsNotHandled) {
    EXPECT_FALSE(callAnyMouse("down", "#plainField", "#plainField"));
    EXPECT_FALSE(callAnyMouse("down", "#ovxTabs_01", "#ovxTabs_01"));
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(state(), stateOf("-", "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01"));
}

TEST_F(MouseHandling, APressOnTheGroupBoxBetweenItemsIsNotForwarded) {
    EXPECT_FALSE(deliverMouse("mouseDown", "#ovxTabs_01", "#ovxTabs_01"));
    EXPECT_TRUE(take().empty());
}

// A completed click that reaches the library operates the item in one step.
TEST_F(MouseHandling, ClickWithoutAPrecedingDownOperatesTheItem) {
    EXPECT_TRUE(deliverMouse("mouseClick", "#ovx002", "#ovx002"));
    EXPECT_EQ(take(), (std::vector<std::string>{"focus #ovx002", "paint #ovx002=6",
                                                "operate item=#ovx002 group=1 type=1 status=1 level=1 level1=2 level2=0",
                                                "paint #ovx002=4"}));
    EXPECT_EQ(state(), stateOf("#ovx002", "-", "hidden", "#ovx002", "#ovx501_01", "#ovx502_01"));
}

// The pressed entry holds one item, so the second down takes the first one's place and nothing is
// operated. #ovx502_02=2 appears in the last batch because the focus has moved on to #ovx502_05.
TEST_F(MouseHandling, ASecondDownReplacesThePressedEntryWithoutRepaintingTheFirst) {
    EXPECT_TRUE(callAnyMouse("down", "#ovx502_02", "#ovx502_02"));
    EXPECT_TRUE(callAnyMouse("down", "#ovx502_05", "#ovx502_05"));
    const auto lines = take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "paint #ovx502_02=2 #ovx502_05=6");
    EXPECT_EQ(state(), stateOf("#ovx502_05", "#ovx502_05", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01"));
}

TEST_F(MouseHandling, RightClickOnTheLabelReachesTheFormWithTheItem) {
    rightPress("#ovx502_02");
    EXPECT_TRUE(take().empty());
    rightReleaseOver("#ovx502_02:label");
    EXPECT_EQ(take(), std::vector<std::string>{"rightclick #ovx502_02"});
    EXPECT_EQ(tables().mausRightPressed.find(olva::formKeyText(formKey())), nullptr);
}

TEST_F(MouseHandling, RightReleaseElsewhereOnlyForgetsThePress) {
    rightPress("#ovx502_02");
    rightReleaseOver("#ovx502_03");
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(tables().mausRightPressed.find(olva::formKeyText(formKey())), nullptr);
    EXPECT_FALSE(callAnyMouse("rightUp", "#ovx502_02", "#ovx502_02"));
}

// Without the image table the tables still move and every picture takes the not-found path.
TEST_F(MouseHandling, WithoutImagesAPressStillMovesTheFocusAndReportsThePictures) {
    // The flag, the image array and the image list are all emptied, so a lookup has nothing left
    // to find. Unlike the keyboard entries, which refuse their work when the flag is off, a press
    // still moves the focus, the pressed entry and the active button.
    lib->olvaInitOkay = false;
    lib->ovxImageArray.clear();
    lib->tcImages.reset();
    press("#ovx002");
    const auto lines = take();
    // The lines are looked for anywhere in the journal, so the test does not depend on how many
    // pictures are reported or in which order.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "status ovxLib; getBmp(..), #ovx002 code: 3002 not found"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "sleep 500"), lines.end());
    EXPECT_EQ(state(), stateOf("#ovx002", "#ovx002", "hidden", "#ovx002", "#ovx501_01", "#ovx502_01"));
}

}  // namespace
}  // namespace events_test

// The default push button as the events meet it: shown while the list has the focus, pushed
// by Enter, hidden by a press on a push button, and lost looks where a nested call empties
// the batch.

#include "EventsForm.h"

#include "host/api/Constants.h"

namespace events_test {
namespace {

using DefaultPushButton = EventsForm;

const std::string operate001 = "operate item=#ovx001 group=1 type=1 status=1 level=1 level1=1 level2=0";

TEST_F(DefaultPushButton, ShownByTheListPushedByEnterHiddenByAPress) {
    runSteps({
        {"the focus arrives in the list", [&] { focus("#listField"); },
         {"paint #ovx001=3", "focus #listField"},
         stateOf("-", "-", "shown", "#ovx001", "#ovx501_01", "#ovx502_01")},
        {"Enter in the list", [&] { key(host::VK_Return); },
         {"paint #ovx001=6", operate001, "paint #ovx001=3"},
         stateOf("-", "-", "shown", "#ovx001", "#ovx501_01", "#ovx502_01")},
        {"down on #ovx002", [&] { press("#ovx002"); },
         {"focus #ovx002", "paint #ovx001=2 #ovx002=6"},
         stateOf("#ovx002", "#ovx002", "hidden", "#ovx002", "#ovx501_01", "#ovx502_01")},
        {"up inside", [&] { release(); },
         {"operate item=#ovx002 group=1 type=1 status=1 level=1 level1=2 level2=0", "paint #ovx002=4"},
         stateOf("#ovx002", "-", "hidden", "#ovx002", "#ovx501_01", "#ovx502_01")},
    });
}

// A press on a tab leaves the default shown until the list departs; that departure's own
// batch replaces the tab's pressed look, which the release then repaints.
TEST_F(DefaultPushButton, APressOnATabLosesItsPressedLookToTheListsDeparture) {
    focus("#listField");
    take();
    runSteps({
        {"down on #ovx502_03", [&] { press("#ovx502_03"); },
         {"paint #ovx001=2", "focus #ovx502_03", "paint #ovx001=2"},
         stateOf("#ovx502_03", "#ovx502_03", "hidden", "#ovx001", "#ovx501_01", "#ovx502_01")},
        {"up inside", [&] { release(); },
         {"operate item=#ovx502_03 group=2 type=3 status=1 level=2 level1=1 level2=3",
          "paint #ovx502_01=2 #ovx502_03=5"},
         stateOf("#ovx502_03", "-", "hidden", "#ovx001", "#ovx501_01", "#ovx502_03")},
    });
}

TEST_F(DefaultPushButton, WhileATabHasTheFocusEnterOperatesTheTabNotTheDefault) {
    focus("#ovx501_02");
    givenDefaultShown(true);
    take();
    key(host::VK_Return);
    const auto lines = take();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "operate item=#ovx501_02 group=1 type=3 status=1 level=1 level1=2 level2=1");
    EXPECT_EQ(state(), stateOf("#ovx501_03", "-", "shown", "#ovx001", "#ovx501_02", "#ovx502_01"));
}

// The default's look is not guarded while it is shown: focus moves paint it; Enter with no
// focus record still pushes it and leaves it on.
TEST_F(DefaultPushButton, FocusMovesOverTheShownDefault) {
    givenDefaultShown(true);
    runSteps({
        {"focus onto the default", [&] { focus("#ovx001"); },
         {"paint #ovx001=4", "focus #ovx001"},
         stateOf("#ovx001", "-", "shown", "#ovx001", "#ovx501_01", "#ovx502_01")},
        {"focus off it", [&] { focus("#plainField"); },
         {"paint #ovx001=2", "focus #plainField"},
         stateOf("-", "-", "shown", "-", "#ovx501_01", "#ovx502_01")},
        {"Enter in the field", [&] { key(host::VK_Return); },
         {"paint #ovx001=6", operate001, "paint #ovx001=3"},
         stateOf("-", "-", "shown", "-", "#ovx501_01", "#ovx502_01")},
    });
}

}  // namespace
}  // namespace events_test

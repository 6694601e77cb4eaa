// The operate notification: the record the form receives, and what happens when the event's
// context lacks a field.

#include <gtest/gtest.h>

#include "OperatingFixture.h"
#include "library/groups/LinkedTabs.h"

namespace olva {
namespace {

using test::OperateCall;
using Lines = std::vector<std::string>;

// Checks the record passed to ovxOperate and how far the work gets when a field of the event is
// left out.
class Notification : public test::OperatingFixture {
protected:
    void link() {
        inForm(*form, [&] {
            ASSERT_TRUE(ovxLinkAttach(*lib, object(*form, "#ovxTabs_01"), object(*form, "#ovxTabs_02")));
        });
    }
};

// One row sets up the links, active items and remembered sub-tabs, operates one item and names the
// single record expected from it.
struct RecordCase {
    std::string what;
    bool linked;
    std::vector<std::pair<std::string, std::string>> activeBefore;  // group path, item
    std::vector<std::pair<std::string, std::string>> memory;        // linkData key, sub-tab
    std::string operated;
    OperateCall expected;
};

TEST_F(Notification, TheRecordSaysWhatWasOperatedAndWhereItStands) {
    // In a main or unlinked group, level1 is the item's own number: #ovx501_03 gives 3, and its
    // level2 of 4 comes from the remembered #ovx502_04. In a sub-group, level is 2, level1 is the
    // active main tab's number and level2 the item's own, so #ovx099_07 gives 2, 3, 7. With no
    // main tab active, level1 is 1.
    const RecordCase cases[] = {
        {"a push button in an unlinked box", false, {}, {}, "#ovx004", {"#ovx004", 1, 1, 1, 1, 4, 0}},
        {"a tab in an unlinked group", false, {}, {}, "#ovx501_02", {"#ovx501_02", 1, 3, 1, 1, 2, 0}},
        {"a one-digit suffix", false, {}, {}, "#ovx003_1", {"#ovx003_1", 1, 1, 1, 1, 0, 0}},
        {"a main tab with a memory", true,
         {{"#Page2.#ovxTabs_01", "#ovx501_01"}, {"#Page2.#Box45.#ovxTabs_02", "#ovx502_01"}},
         {{"9100.#ovx501_03", "#ovx502_04"}}, "#ovx501_03", {"#ovx501_03", 1, 3, 1, 1, 3, 4}},
        {"a sub-tab", true, {{"#Page2.#ovxTabs_01", "#ovx501_03"}}, {}, "#ovx502_02", {"#ovx502_02", 2, 3, 1, 2, 3, 2}},
        {"a push button in a sub-group", true, {{"#Page2.#ovxTabs_01", "#ovx501_03"}}, {}, "#ovx099_07",
         {"#ovx099_07", 2, 3, 1, 2, 3, 7}},
        {"a sub-tab with no main tab active", true, {}, {}, "#ovx502_05", {"#ovx502_05", 2, 3, 1, 2, 1, 5}},
    };
    for (const RecordCase& row : cases) {
        SCOPED_TRACE(row.what);
        // The rows share one form and one instance, so links and memories of an earlier row would
        // change the levels of the next. Here empty() clears a table; isEmpty() is the query.
        tables().activeItm.empty();
        tables().linkDown.empty();
        tables().linkUp.empty();
        tables().linkData.empty();
        operated.clear();
        if (row.linked) link();
        for (const auto& [group, item] : row.activeBefore) setActive(group, item);
        for (const auto& [key, item] : row.memory) tables().linkData.set(key, item);

        operate(row.operated);
        EXPECT_EQ(operated, std::vector<OperateCall>{row.expected});
    }
    EXPECT_EQ(observer.take(), Lines{});  // nothing shown on the way
}

TEST_F(Notification, TheFormIsFoundUpTheContainersOfTheCallingObject) {
    // The box is the calling object, yet ovxOperate is installed on the form itself, so the call
    // has to climb to reach it.
    operate("#ovx002", {.ownerName = "#btnBox_01"});
    EXPECT_EQ(operated, (std::vector<OperateCall>{{"#ovx002", 1, 1, 1, 1, 2, 0}}));
}

TEST_F(Notification, WithoutTheModeItIsReadFromTheNameAfterANote) {
    const auto before = clock.now();
    operate("#ovx501_04", {.withMode = false});
    EXPECT_EQ(observer.take(), (Lines{"status initiateExternal: ovxInfo.mode n/a", "sleep 500"}));
    // The pause runs on the virtual clock, which moves on by exactly the 500 of the recorded
    // sleep.
    EXPECT_EQ(clock.now() - before, 500);
    EXPECT_EQ(runtime->statusText(), "initiateExternal: ovxInfo.mode n/a");  // the note stays
    // Type 3 can only come from the code 501 in the name, since the event carried no mode.
    EXPECT_EQ(operated, (std::vector<OperateCall>{{"#ovx501_04", 1, 3, 1, 1, 4, 0}}));
}

TEST_F(Notification, WithoutTheGroupKeyTheFormIsNotCalled) {
    link();
    setActive("#Page2.#ovxTabs_01", "#ovx501_01");
    setActive("#Page2.#Box45.#ovxTabs_02", "#ovx502_03");
    // The missing group key ends the work before the links are followed. Otherwise the side group
    // would have moved to #ovx502_01, as it does when only the pressed item is missing.
    operate("#ovx501_02", {.withGroup = false});
    EXPECT_EQ(observer.take(), (Lines{"beep", "status initiateExternal: fullContainerName not assigned"}));
    EXPECT_TRUE(operated.empty());
    EXPECT_EQ(active("#Page2.#Box45.#ovxTabs_02"), "#ovx502_03");  // no link work either
    EXPECT_EQ(batchText(), "");
}

TEST_F(Notification, AnUnsetRecordFieldIsReportedAndTheLinkWorkStays) {
    link();
    setActive("#Page2.#ovxTabs_01", "#ovx501_01");
    setActive("#Page2.#Box45.#ovxTabs_02", "#ovx502_03");
    operate("#ovx501_02", {.pressed = false});
    EXPECT_EQ(observer.take(), Lines{"info ovxLib error | apologies, internal error: ovxUio has not been assigned"});
    // The record is refused as a whole: one unset field keeps the form from being called at all.
    EXPECT_TRUE(operated.empty());
    EXPECT_EQ(active("#Page2.#Box45.#ovxTabs_02"), "#ovx502_01");  // switched all the same
    // The link work comes before the record is handed over, so its painting is already in the
    // batch when the error is shown.
    EXPECT_EQ(batchText(), "#ovx502_01=3 #ovx502_03=2");
}

TEST_F(Notification, TheFormMayCallTheLibraryDuringTheNotification) {
    link();
    setActive("#Page2.#ovxTabs_01", "#ovx501_01");
    setActive("#Page2.#Box45.#ovxTabs_02", "#ovx502_01");
    // The remembered #ovx502_05 differs from the active #ovx502_01, so the value seen in the
    // callback tells whether the switch had already happened.
    tables().linkData.set("9100.#ovx501_02", "#ovx502_05");
    std::string seenDuring;
    duringOperate = [&] { seenDuring = active("#Page2.#Box45.#ovxTabs_02"); };
    operate("#ovx501_02");
    ASSERT_EQ(operated.size(), 1u);
    EXPECT_EQ(seenDuring, "#ovx502_05");  // the sub-group was switched before the form was called
}

TEST_F(Notification, ARightClickPassesTheItem) {
    // The step runs in a method of the tab group, while the handler that records the click belongs
    // to the form.
    inForm(*form, [&] { notifyRightClick(*lib, object(*form, "#ovx502_02")); }, "#ovxTabs_02");
    EXPECT_EQ(rightClicked, Lines{"#ovx502_02"});
}

}  // namespace
}  // namespace olva

// The module's instance: its opening and closing, and what it reports of a form's state.

#include <gtest/gtest.h>

#include "OperatingFixture.h"
#include "library/OlvaLibrary.h"

namespace olva {
namespace {

// Each test builds its own OlvaLibrary on the fixture's runtime. Its state is separate from the
// fixture's lib, so the tables have to be read through module.instance().
class OlvaLibraryInstance : public test::OperatingFixture {};

TEST_F(OlvaLibraryInstance, OpensOnTheImageTableAndClosesItsCursor) {
    OlvaLibrary module(*runtime);
    module.open();
    EXPECT_TRUE(module.instance().olvaInitOkay);
    EXPECT_EQ(module.instance().ovxImageArray.size(), 45u);
    module.close();
    // Closing leaves the tcImages object in place and only closes it, which is why it can still be
    // asked here.
    EXPECT_FALSE(module.instance().tcImages->isOpen());
}

TEST_F(OlvaLibraryInstance, ReportsOneFormsItemState) {
    OlvaLibrary module(*runtime);
    module.open();
    // The state is planted straight into the module's tables, so the report is checked without
    // operating any item.
    test::StateTables state(module.instance());
    state.inFocusUio.set("9100", "#ovx002");
    state.ovxPressed.set("9100", object(*form, "#ovx501_03"));
    state.defaultOvx.set("9100", "#ovx001");
    state.activeItm.set("9100.#Page2.#ovxTabs_01", "#ovx501_01");
    // The report cuts the form key from the front and keeps the rest of the key as it was spelled,
    // here in lower case.
    state.activeItm.set("9100.#page2.#box45.#ovxtabs_02", "#ovx502_04");
    state.activeItm.set("9100.#Page2.#btnBox_01", "#ovx002");
    state.activeItm.set("9101.#Page2.#ovxTabs_01", "#ovx501_02");  // another form's

    const host::FormItemState shown = module.itemState(9100);
    EXPECT_EQ(shown.focusItem, "#ovx002");
    EXPECT_EQ(shown.pressedItem, "#ovx501_03");
    EXPECT_EQ(shown.defaultItem, "#ovx001");
    EXPECT_FALSE(shown.defaultShown);
    // The order ignores letter case: #page2.#box45 precedes #Page2.#btnBox_01 because "bo" comes
    // before "bt". A plain byte comparison would put the capital P first.
    const std::vector<std::pair<std::string, std::string>> groups = {
        {"#page2.#box45.#ovxtabs_02", "#ovx502_04"}, {"#Page2.#btnBox_01", "#ovx002"}, {"#Page2.#ovxTabs_01", "#ovx501_01"}};
    EXPECT_EQ(shown.activeItems, groups);

    state.defaultSet.set("9100", true);
    EXPECT_TRUE(module.itemState(9100).defaultShown);
    // A form without entries gets an empty list and does not pick up those of 9100 or 9101.
    EXPECT_EQ(module.itemState(9102).activeItems.size(), 0u);
}

TEST_F(OlvaLibraryInstance, ReportsTheActiveItemsInOrderAsTheirGroupsComeAndGoAndAreSpelledAnew) {
    // Reported again and again, as a desk does after every frame: each report is in the order
    // of the names as they are spelled then.
    OlvaLibrary module(*runtime);
    module.open();
    test::StateTables state(module.instance());
    using Entries = std::vector<std::pair<std::string, std::string>>;
    // A group and an item known, the group with no active item yet.
    state.linkDown.set("9100.#page2.#box45.#ovxtabs_02", "#page2.#other");
    state.inFocusUio.set("9100", "#ovx502_04");
    state.activeItm.set("9100.#Page2.#ovxTabs_01", "#ovx501_01");
    state.activeItm.set("9100.#Page2.#btnBox_01", "#ovx002");
    EXPECT_EQ(module.itemState(9100).activeItems,
              (Entries{{"#Page2.#btnBox_01", "#ovx002"}, {"#Page2.#ovxTabs_01", "#ovx501_01"}}));

    // The new entry has to appear in front of the two already reported, not at the end where it
    // was added.
    state.activeItm.set("9100.#page2.#box45.#ovxtabs_02", "#ovx502_04");  // that group has one now
    EXPECT_EQ(module.itemState(9100).activeItems,
              (Entries{{"#page2.#box45.#ovxtabs_02", "#ovx502_04"},
                       {"#Page2.#btnBox_01", "#ovx002"},
                       {"#Page2.#ovxTabs_01", "#ovx501_01"}}));

    // Removing one entry and changing another between two reports shows that neither a stale group
    // nor a stale item survives from the earlier report.
    state.activeItm.removeItem("9100.#Page2.#btnBox_01");
    state.activeItm.set("9100.#Page2.#ovxTabs_01", "#ovx501_02");  // the entry kept, its item changed
    EXPECT_EQ(module.itemState(9100).activeItems,
              (Entries{{"#page2.#box45.#ovxtabs_02", "#ovx502_04"}, {"#Page2.#ovxTabs_01", "#ovx501_02"}}));

    // An entry made anew takes the spelling of its key: here one that sorts first.
    state.activeItm.removeItem("9100.#Page2.#ovxTabs_01");
    // Had the old entry remained, its spelling would have been kept. In byte order #PAGE2 would
    // lead the list; without regard to case "ovxtabs" follows "btnBox", so the entry comes last.
    state.activeItm.set("9100.#PAGE2.#ovxtabs_01", "#ovx501_03");
    state.activeItm.set("9100.#Page2.#btnBox_01", "#ovx001");
    EXPECT_EQ(module.itemState(9100).activeItems, (Entries{{"#page2.#box45.#ovxtabs_02", "#ovx502_04"},
                                                          {"#Page2.#btnBox_01", "#ovx001"},
                                                          {"#PAGE2.#ovxtabs_01", "#ovx501_03"}}));
}

TEST_F(OlvaLibraryInstance, ReportsOneFormsLinkedGroupsAndWhatIsOutOfTheTabStops) {
    OlvaLibrary module(*runtime);
    module.open();
    test::StateTables state(module.instance());
    // A link is reported as main group and sub-group, with the form key cut from the main group's
    // path.
    state.linkDown.set("9100.#page2.#ovxtabs_01", "#page2.#box3.#ovxtabs_02");
    state.linkDown.set("9101.#page2.#ovxtabs_01", "#page2.#other");  // another form's
    // Only a false entry puts a group on the offTabStops list. The true one below is left out, and
    // the false one of form 9101 belongs to another report.
    state.lib.ovxTabStop.set("9100.#Page2.#Box3.#ovxTabs_02", false);
    state.lib.ovxTabStop.set("9100.#Page2.#ovxTabs_01", true);
    state.lib.ovxTabStop.set("9101.#Page2.#ovxTabs_01", false);

    const host::FormItemState shown = module.itemState(9100);
    const std::vector<std::pair<std::string, std::string>> links = {{"#page2.#ovxtabs_01", "#page2.#box3.#ovxtabs_02"}};
    EXPECT_EQ(shown.linkedGroups, links);
    EXPECT_EQ(shown.offTabStops, std::vector<std::string>{"#Page2.#Box3.#ovxTabs_02"});
    EXPECT_TRUE(module.itemState(9102).offTabStops.empty());
}

TEST_F(OlvaLibraryInstance, FormsReachTheOperationsThroughTheirInterface) {
    OlvaLibrary module(*runtime);
    module.open();
    // The call goes through the OvxLib interface, so it also shows that the module passes its own
    // instance on to the operation.
    OvxLib& operations = module;
    inForm(*form, [&] { operations.ovxInit(object(*form, "#ovxTabs_01"), 2); });
    EXPECT_EQ(*test::StateTables(module.instance()).activeItm.find("9100.#Page2.#ovxTabs_01"), "#ovx501_02");
    // Starting with the second tab paints the whole group: 3 for the tab that is on and 2 for the
    // other three.
    EXPECT_EQ(observer.take(),
              std::vector<std::string>{"paint #ovx501_01=2 #ovx501_02=3 #ovx501_03=2 #ovx501_04=2"});
}

}  // namespace
}  // namespace olva

// Setting up groups, relabelling them and the two object properties.

#include <gtest/gtest.h>

#include "ImageTables.h"
#include "LibraryFixture.h"
#include "library/groups/GroupSetup.h"
#include "library/items/ItemNames.h"
#include "library/items/Lifecycle.h"
#include "library/items/Painting.h"

namespace olva {
namespace {

using Lines = std::vector<std::string>;

// For number 2 this gives the bitmap "#ovx502_02" at 600 down, holding the text "#label502_02"
// that reads "side 2". The fixed "_0" suits one-digit numbers only. The result ends with a comma,
// so another object has to follow it in the list.
std::string sideTab(int number) {
    const std::string name = "#ovx502_0" + std::to_string(number);
    return R"({"class": "Bitmap", "name": ")" + name + R"(", "parent": "#ovxTabs_02", "rect": [0, )" +
           std::to_string(number * 300) + R"(, 1200, 240]},
              {"class": "Text", "name": "#label502_0)" + std::to_string(number) + R"(", "parent": ")" + name +
           R"(", "rect": [100, 20, 1000, 200], "text": "side )" + std::to_string(number) + R"("},)";
}

// The form holds one group for each shape the tests need: plain push buttons, tabs nested in
// another box, a group that starts with a text, one broken by a text, an empty one and one where
// some items lack a label. The library calls run inside inForm, and the tests then read the paint
// lines, the texts and the library's tables.
class GroupSetup : public test::LibraryFixture {
protected:
    GroupSetup() {
        test::writeImageTable(imageTableFile(), test::rowsForItems({1, 2, 4, 5, 502}));
        openLibrary(*lib);
        // #ovx005 stands before #ovx004 on purpose of order: the fourth item is #ovx004, so a
        // position in the group can be told from the order of the names. Keep this sequence, as
        // the expected results depend on it.
        std::string objects = R"(
            {"class": "Box", "name": "#btnBox_01", "rect": [0, 0, 3000, 300]},
            {"class": "Bitmap", "name": "#ovx001", "parent": "#btnBox_01", "rect": [0, 0, 600, 300]},
            {"class": "Bitmap", "name": "#ovx002", "parent": "#btnBox_01", "rect": [600, 0, 600, 300]},
            {"class": "Bitmap", "name": "#ovx005", "parent": "#btnBox_01", "rect": [1200, 0, 600, 300]},
            {"class": "Bitmap", "name": "#ovx004", "parent": "#btnBox_01", "rect": [1800, 0, 600, 300]},
            {"class": "Box", "name": "#Box45", "rect": [0, 600, 3000, 2400]},
            {"class": "Box", "name": "#ovxTabs_02", "parent": "#Box45", "rect": [0, 0, 1300, 2300]},)";
        // The six tabs go in the middle of the list, where the comma at the end of each piece is
        // needed.
        for (int number = 1; number <= 6; ++number) objects += sideTab(number);
        objects += R"(
            {"class": "Box", "name": "#textFirst_03", "rect": [3000, 0, 1000, 600]},
            {"class": "Text", "name": "#heading", "parent": "#textFirst_03", "rect": [0, 0, 900, 200]},
            {"class": "Bitmap", "name": "#ovx001_b", "parent": "#textFirst_03", "rect": [0, 300, 600, 300]},
            {"class": "Box", "name": "#broken_04", "rect": [3000, 600, 1000, 900]},
            {"class": "Bitmap", "name": "#ovx002_b", "parent": "#broken_04", "rect": [0, 0, 600, 300]},
            {"class": "Text", "name": "#gap", "parent": "#broken_04", "rect": [0, 300, 600, 300]},
            {"class": "Bitmap", "name": "#ovx004_b", "parent": "#broken_04", "rect": [0, 600, 600, 300]},
            {"class": "Box", "name": "#empty_05", "rect": [3000, 1500, 1000, 300]},
            {"class": "Box", "name": "#partly_06", "rect": [4000, 0, 1000, 900]},
            {"class": "Bitmap", "name": "#ovx502_11", "parent": "#partly_06", "rect": [0, 0, 600, 300]},
            {"class": "Text", "name": "#label11", "parent": "#ovx502_11", "rect": [0, 0, 500, 200], "text": "a"},
            {"class": "Bitmap", "name": "#ovx502_12", "parent": "#partly_06", "rect": [0, 300, 600, 300]},
            {"class": "Bitmap", "name": "#ovx502_13", "parent": "#partly_06", "rect": [0, 600, 600, 300]},
            {"class": "Text", "name": "#label13", "parent": "#ovx502_13", "rect": [0, 0, 500, 200], "text": "c"},
            {"class": "Bitmap", "name": "#ovx502_14", "parent": "#partly_06", "rect": [0, 900, 600, 300]},
            {"class": "Bitmap", "name": "#icon14", "parent": "#ovx502_14", "rect": [0, 0, 100, 100]},
            {"class": "Text", "name": "#label14", "parent": "#ovx502_14", "rect": [100, 0, 400, 200], "text": "d"},
            {"class": "Text", "name": "#note", "rect": [0, 3000, 600, 300]})";
        form = &openForm("Groups", objects);
    }

    // ovxInit gives no result to pass on, so its effect is read from the paint lines and the
    // active item.
    void init(const std::string& group, std::int16_t uioOn) {
        inForm(*form, [&] { ovxInit(*lib, object(*form, group), uioOn); });
    }
    void relabel(const std::string& group, const std::string& labels) {
        inForm(*form, [&] { ovxRelabelGroup(*lib, object(*form, group), labels); });
    }
    bool setProperty(const std::string& name, const std::string& property, const host::Value& value) {
        bool result = false;
        inForm(*form, [&] { result = ovxSetProperty(*lib, object(*form, name), property, value); });
        return result;
    }
    // The object has to exist on the form, because the handle found is used without a check.
    std::string textOf(const std::string& name) { return form->find(name)->text(); }
    // Takes the path from the page down: "#Page2.#btnBox_01" is looked up as
    // "9100.#Page2.#btnBox_01". Null means that the group has no active item.
    const std::string* active(const std::string& groupPath) { return tables().activeItm.find("9100." + groupPath); }

    host::FormInstance* form = nullptr;
};

struct InitCase {
    std::string group;
    // The position among the group's items, counted from 1, and not the code in the name: 5 finds
    // nothing in #btnBox_01, although #ovx005 is in it.
    std::int16_t uioOn;
    Lines painted;
    std::string activeAfter;  // the group's entry; "-" for none
};

TEST_F(GroupSetup, OvxInitSwitchesOneItemOnAndTheOthersOff) {
    // The item at the given position is painted 3 and the others 2, all in one batch. The paint
    // line lists them by name, so #ovx004 comes before #ovx005 despite their order in the group.
    const InitCase cases[] = {
        {"#btnBox_01", 1, {"paint #ovx001=3 #ovx002=2 #ovx004=2 #ovx005=2"}, "#ovx001"},
        {"#btnBox_01", 4, {"paint #ovx001=2 #ovx002=2 #ovx004=3 #ovx005=2"}, "#ovx004"},
        {"#ovxTabs_02", 3,
         {"paint #ovx502_01=2 #ovx502_02=2 #ovx502_03=3 #ovx502_04=2 #ovx502_05=2 #ovx502_06=2"}, "#ovx502_03"},
    };
    for (const InitCase& expected : cases) {
        SCOPED_TRACE(expected.group + " with item " + std::to_string(expected.uioOn));
        tables().bmpArray.set("#ovx777", 2);  // a batch of an earlier step is dropped
        observer.lines.clear();
        init(expected.group, expected.uioOn);
        EXPECT_EQ(observer.take(), expected.painted);
        // The path follows the parents, so the tab group needs the step #Box45 that the push
        // button group does not have.
        const std::string path = expected.group == "#ovxTabs_02" ? "#Page2.#Box45.#ovxTabs_02" : "#Page2." + expected.group;
        // Ends the test here if there is no entry, since the next line dereferences it.
        ASSERT_NE(active(path), nullptr);
        EXPECT_EQ(*active(path), expected.activeAfter);
    }
    // The second case left item 4 of the push buttons on, and the tab case after it did not touch
    // them: 7000 + 4 for the one that is on, 1000 + 2 for one that is off.
    EXPECT_EQ(shownCode(*form, "#ovx004"), "7004");
    EXPECT_EQ(shownCode(*form, "#ovx002"), "1002");
}

TEST_F(GroupSetup, OvxInitWithoutAnItemOfThatNumberLeavesTheActiveItem) {
    // Zero, a negative number, one past the four items and the largest 16-bit value all match no
    // position. The group is still painted, with every item off, while the entry for the active
    // item stays as it was.
    for (std::int16_t uioOn : {0, -1, 5, 32767}) {
        SCOPED_TRACE("item " + std::to_string(uioOn));
        tables().activeItm.set("9100.#Page2.#btnBox_01", "#ovx002");
        init("#btnBox_01", uioOn);
        EXPECT_EQ(observer.take(), Lines{"paint #ovx001=2 #ovx002=2 #ovx004=2 #ovx005=2"});
        EXPECT_EQ(*active("#Page2.#btnBox_01"), "#ovx002");
    }
}

TEST_F(GroupSetup, OvxInitCountsOnlyTheBitmapsBeforeTheFirstOtherObject) {
    // The first child is a text, so the count of items is zero and the bitmap after it is neither
    // painted nor made active.
    init("#textFirst_03", 1);
    EXPECT_EQ(observer.take(), Lines{});
    EXPECT_EQ(active("#Page2.#textFirst_03"), nullptr);

    init("#broken_04", 3);  // the third child lies after the text that ends the items
    // Counting stops at #gap with one item, so position 3 does not exist: #ovx002_b is painted
    // off, and #ovx004_b is left out of the batch.
    EXPECT_EQ(observer.take(), Lines{"paint #ovx002_b=2"});
    EXPECT_EQ(active("#Page2.#broken_04"), nullptr);

    init("#empty_05", 1);
    EXPECT_EQ(observer.take(), Lines{});
}

TEST_F(GroupSetup, OvxInitLeavesFocusPressedAndDefaultAlone) {
    tables().inFocusUio.set("9100", "#ovx002");
    tables().defaultOvx.set("9100", "#ovx001");
    tables().defaultSet.set("9100", true);
    // Item 1 is also the named default and another button has the focus, so a change to any of
    // these entries would show.
    init("#btnBox_01", 1);
    EXPECT_EQ(*tables().inFocusUio.find("9100"), "#ovx002");
    EXPECT_EQ(*tables().defaultOvx.find("9100"), "#ovx001");
    EXPECT_TRUE(tables().defaultSet.contains("9100"));
    EXPECT_FALSE(tables().ovxPressed.contains("9100"));
}

// One label list and the texts expected from it; shown[0] belongs to tab 1.
struct RelabelCase {
    std::string labels;
    std::vector<std::string> shown;  // the six side tabs' labels afterwards
};

TEST_F(GroupSetup, RelabellingGivesEachItemItsEntryOrNothing) {
    // The list is split at each comma and blanks are kept, so " Uses" keeps its leading space.
    // "a,,c" gives the second tab an empty text and the third "c". Tabs beyond the last entry are
    // emptied, and entries beyond the sixth tab are dropped.
    const RelabelCase cases[] = {
        {"Colours,Values, Uses", {"Colours", "Values", " Uses", "", "", ""}},
        {"Edge,Top,Bottom,Behind,Imaginary", {"Edge", "Top", "Bottom", "Behind", "Imaginary", ""}},
        {"", {"", "", "", "", "", ""}},
        {"a,,c", {"a", "", "c", "", "", ""}},  // an empty entry is a label of its own
        {",b", {"", "b", "", "", "", ""}},
        {"a,b,", {"a", "b", "", "", "", ""}},
        {"1,2,3,4,5,6,7,8", {"1", "2", "3", "4", "5", "6"}},
        {" x , y ", {" x ", " y ", "", "", "", ""}},
    };
    for (const RelabelCase& expected : cases) {
        SCOPED_TRACE("labels \"" + expected.labels + "\"");
        // Fills all six labels first, so that a label left alone shows up as "Z" and differs from
        // one that was emptied.
        relabel("#ovxTabs_02", "Z,Z,Z,Z,Z,Z");
        relabel("#ovxTabs_02", expected.labels);
        for (int number = 1; number <= 6; ++number)
            EXPECT_EQ(textOf("#label502_0" + std::to_string(number)), expected.shown[number - 1]) << "tab " << number;
    }
}

TEST_F(GroupSetup, RelabellingSkipsTheEntryOfAnItemWithoutLabelAndLeavesTheBatch) {
    tables().bmpArray.set("#ovx502_01", ovxDown);
    // Entries go by the item's position: #ovx502_12 has no child to take "y", yet "z" still goes
    // to the third item and not to the second.
    relabel("#partly_06", "x,y,z,w");
    EXPECT_EQ(textOf("#label11"), "x");
    EXPECT_EQ(textOf("#label13"), "z");  // the second item has no label: its entry is skipped
    EXPECT_EQ(textOf("#icon14"), "w");   // an item's first child takes the label, whatever it is
    EXPECT_EQ(textOf("#label14"), "d");
    EXPECT_EQ(observer.take(), Lines{});  // nothing painted
    // Relabelling keeps the pending batch, whereas ovxInit drops it.
    EXPECT_EQ(*tables().bmpArray.find("#ovx502_01"), ovxDown);

    relabel("#btnBox_01", "p,q");  // push buttons without labels: nothing to change
    relabel("#empty_05", "p,q");
    EXPECT_EQ(observer.take(), Lines{});
}

TEST_F(GroupSetup, TabStopIsSetInAnyLetterCaseAndTheGroupEntryDecides) {
    // The group gets false and one of its items true; both are stored under their own paths, and
    // the lookup lets the group's entry win for all four buttons.
    EXPECT_TRUE(setProperty("#btnBox_01", "tabStop", host::Value(false)));
    EXPECT_TRUE(setProperty("#ovx002", "TABSTOP", host::Value(true)));
    inForm(*form, [&] {
        for (const char* item : {"#ovx001", "#ovx002", "#ovx005", "#ovx004"}) {
            SCOPED_TRACE(item);
            EXPECT_FALSE(uioHasTabStop(*lib, 9100, object(*form, item)));
        }
        // The tab group has no entry on its path, and without one an item has a tab stop.
        EXPECT_TRUE(uioHasTabStop(*lib, 9100, object(*form, "#ovx502_01")));
    });
    EXPECT_EQ(*lib->ovxTabStop.find("9100.#Page2.#btnBox_01"), false);
    EXPECT_EQ(*lib->ovxTabStop.find("9100.#Page2.#btnBox_01.#ovx002"), true);

    EXPECT_TRUE(setProperty("#btnBox_01", "tabstop", host::Value(true)));  // set again: replaced
    // #ovx001 has no entry of its own, so this answer comes from the replaced entry of the group.
    inForm(*form, [&] { EXPECT_TRUE(uioHasTabStop(*lib, 9100, object(*form, "#ovx001"))); });
}

TEST_F(GroupSetup, TabStopTakesOnlyALogicalOrANumber) {
    // A number is stored as a logical value, here 0 as false. A text or a blank is refused and
    // must not leave an entry behind.
    EXPECT_TRUE(setProperty("#ovx001", "tabstop", host::Value(0)));
    EXPECT_EQ(*lib->ovxTabStop.find("9100.#Page2.#btnBox_01.#ovx001"), false);
    EXPECT_FALSE(setProperty("#ovx002", "tabstop", host::Value("no")));
    EXPECT_FALSE(setProperty("#ovx002", "tabstop", host::blank()));
    EXPECT_FALSE(lib->ovxTabStop.contains("9100.#Page2.#btnBox_01.#ovx002"));
}

// One object to set the property on, the expected result, and the label that should then hold the
// new text.
struct LabelTextCase {
    std::string object;
    bool result;
    std::string changedLabel;  // empty when none changes
};

TEST_F(GroupSetup, LabelTextGoesToTheItemsFirstText) {
    // The object is first resolved to its item, then the item's first text child is changed.
    // #icon14 thus leads to #ovx502_14 and on to #label14. Relabelling a group differs: it takes
    // the first child of any class, which is #icon14 itself.
    const LabelTextCase cases[] = {
        {"#ovx502_02", true, "#label502_02"},
        {"#label502_03", true, "#label502_03"},  // the label itself stands for its item
        {"#ovx502_14", true, "#label14"},         // the first text, after a bitmap child
        {"#icon14", true, "#label14"},
        {"#ovx001", false, ""},                   // an item without children
        {"#ovx502_12", false, ""},
        {"#note", false, ""},                     // no item
        {"#btnBox_01", false, ""},
    };
    for (const LabelTextCase& expected : cases) {
        SCOPED_TRACE(expected.object);
        EXPECT_EQ(setProperty(expected.object, "LabelText", host::Value("new words")), expected.result);
        if (!expected.changedLabel.empty()) {
            EXPECT_EQ(textOf(expected.changedLabel), "new words");
        }
    }
    // The neighbouring tab and the text outside the items keep what they had.
    EXPECT_EQ(textOf("#label502_01"), "side 1");
    EXPECT_EQ(textOf("#note"), "");
}

TEST_F(GroupSetup, AnyOtherPropertyChangesNothing) {
    for (const char* property : {"colour", "tab stop", "label", ""}) {
        SCOPED_TRACE(property);
        // false would be a valid value for the tab stop, so the refusal can only come from the
        // property name: "tab stop" with a blank and the partial "label" do not match.
        EXPECT_FALSE(setProperty("#ovx502_01", property, host::Value(false)));
    }
    EXPECT_TRUE(lib->ovxTabStop.isEmpty());
    EXPECT_EQ(textOf("#label502_01"), "side 1");
}

}  // namespace
}  // namespace olva

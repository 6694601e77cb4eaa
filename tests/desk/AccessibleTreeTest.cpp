// The accessible objects of a form, as the page's mirror gets them: roles, names, states,
// values, places and the focus, from the host's objects and the item library's state; the
// event stream sends them only when they change; the page's focus request is checked.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <ostream>

#include "desk/AppliedDescription.h"
#include "desk/FreshDescription.h"
#include "host/desk/protocol/AccessibleJson.h"
#include "host/desk/AccessibleRequests.h"
#include "host/desk/protocol/AccessibleTree.h"
#include "host/desk/protocol/EventStream.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/text/TextMeasure.h"
#include "support/ObjectOfClass.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/text/TextMeasure.h"

namespace host::desk {
namespace {

using testing::accessEvents;
using testing::accessibleTreeJson;
using testing::accessibleTreeOf;
using testing::applied;


// A small form: a row of two tabs linked to a row of two side tabs, a picture-only push
// item, a host button with its label, a labelled memo, a text, and a table frame of files.
class AccessibleTreeTest : public ::testing::Test {
protected:
    // Builds the form the tests share. The page is #Page2, so the ids they look up begin with that
    // name. Rectangles are in twips and count from the containing object, so the first tab of a
    // group stands at 0, 0 wherever the group is.
    AccessibleTreeTest() : form_("Demo #9", "demo9.json", "#Page2", Rect{0, 0, 6000, 4000}) {
        form_.setWindowHandle(9100);
        BoxObject& topTabs = add<BoxObject>(form_.page(), "#tabs_01", {150, 150, 3000, 300});
        label(add(topTabs, ObjectClass::bitmap, "#ovx501_01", {0, 0, 1500, 300}, true), "1 Colours");
        label(add(topTabs, ObjectClass::bitmap, "#ovx501_02", {1500, 0, 1500, 300}, true), "2 Values");
        BoxObject& sideTabs = add<BoxObject>(form_.page(), "#tabs_02", {3300, 450, 1200, 600});
        label(add(sideTabs, ObjectClass::bitmap, "#ovx502_01", {0, 0, 1200, 300}, true), "Red");
        // The label object is made although its text is empty. The tab is left out of the tree
        // until the label says something, and the patch test fills it through children().front().
        label(add(sideTabs, ObjectClass::bitmap, "#ovx502_02", {0, 300, 1200, 300}, true), "");
        // This item has no label child, so its name can come only from the accessible name.
        add(form_.page(), ObjectClass::bitmap, "#ovx001", {150, 3000, 900, 600}, true).setAccessibleName("Ok");
        // The carriage return breaks the label into two lines on the form; in the accessible name
        // it is read as a blank, giving "dec to hex".
        label(add(form_.page(), ObjectClass::button, "convert", {1200, 3000, 900, 300}, true), "dec to\rhex");
        FieldObject& memo = add<FieldObject>(form_.page(), "#note", {150, 600, 3000, 1500}, true);
        memo.setLabel("Note:");
        memo.setMemo(true);
        memo.assignText("first line\rsecond line");
        // The blanks in front belong to the calendar's layout and must survive, while the two line
        // ends at the close must not reach the value.
        add(form_.page(), ObjectClass::text, "#calendar", {3300, 1200, 1500, 600}).assignText("  May 1994\r Mo Tu\r\r");

        TableFrameObject& files = add<TableFrameObject>(form_.page(), "#files", {150, 2100, 3000, 750});
        files.setAccessibleName("Files");
        files.setColumns({"Id", "Name"});
        files.setRows({{1, {Value(1.0), Value("A.FSL")}}, {2, {Value(2.0), Value("B.FSL")}}, {3, {Value(3.0), Value("C.FSL")}}});
        // Rows count from zero, so the current one is B.FSL, which is expected as the selected
        // option with the id ending in /1.
        files.setCurrentRow(1);
        // One record object stands for all three rows. An option's place is therefore worked out
        // from the record's height: row 1 begins 300 twips below row 0.
        Object& row = add(files, ObjectClass::record, "row", {0, 0, 3000, 300});
        FieldObject& name = add<FieldObject>(row, "name", {0, 0, 3000, 300}, true);
        // The field is bound to the second column, so the options are named A.FSL and so on, and
        // the Id values do not appear.
        name.tableState.binding.fieldName = "Name";
        fileName_ = &name;

        items_.activeItems = {{"#Page2.#tabs_01", "#ovx501_02"}, {"#Page2.#tabs_02", "#ovx502_01"}};
        // The main group comes first and its sub-group second. The page is written in small
        // letters here and as #Page2 above, so the panel appears only if names are matched without
        // regard to case.
        items_.linkedGroups = {{"#page2.#tabs_01", "#page2.#tabs_02"}};
    }

    // Makes an object, hands it to the form and returns a reference for further set-up. The form
    // owns the object from then on. Items are out of the tab stops unless asked for, which matters
    // to the picture that must not count as a button.
    Object& add(Object& parent, ObjectClass objectClass, std::string name, Rect rect, bool tabStop = false) {
        auto object = makeObject(objectClass, std::move(name));
        object->setRect(rect);
        object->setTabStop(tabStop);
        Object& added = *object;
        // The reference above is taken before the pointer is moved away. EXPECT is used because an
        // ASSERT returns without a value and cannot stand in a function that returns one.
        EXPECT_TRUE(form_.adopt(parent, std::move(object)));
        return added;
    }

    // Takes the object class from the C++ type itself, so the object made and the type it is then
    // read as cannot disagree.
    template <class ClassObject>
    ClassObject& add(Object& parent, std::string name, Rect rect, bool tabStop = false) {
        return olva::test::objectAs<ClassObject>(add(parent, ClassObject::ownClass, std::move(name), rect, tabStop));
    }

    // Gives an item a text child as its label. The running number keeps the names apart over the
    // whole form. Tests that relabel an item rely on the label being its first child.
    void label(Object& item, std::string text) {
        Object& label = add(item, ObjectClass::text, "#Text" + std::to_string(++labels_), {0, 0, 100, 100});
        label.assignText(std::move(text));
    }

    // Describes the form as it stands at the moment of the call, with the present items_ and
    // measure_. The tree is returned by value, so one taken before a change still shows the state
    // before it.
    AccessibleTree tree() { return accessibleTreeOf(form_, items_, measure_); }

    // The reference points into the tree passed in, so that tree must outlive it. With a tree()
    // made in the same expression it is good only to the end of that expression; tests that look
    // longer keep the tree in a variable or copy the object.
    static const AccessibleObject& find(const AccessibleTree& tree, const std::string& id) {
        for (const AccessibleObject& accessible : tree.objects)
            if (accessible.id == id) return accessible;
        // A missing id fails the test but still gives a blank object, so the checks that follow
        // report their own differences instead of reading past the end.
        ADD_FAILURE() << "no accessible object " << id;
        // Static, so that the reference returned stays valid after the function ends.
        static const AccessibleObject none;
        return none;
    }

    FormInstance form_;
    FormItemState items_;
    const TextMeasure* measure_ = nullptr;  // given while an input method composes
    Object* fileName_ = nullptr;
    int labels_ = 0;
};

TEST_F(AccessibleTreeTest, EveryObjectAPersonSeesOrUsesHasItsRoleNameAndState) {
    const AccessibleTree built = tree();
    struct Expected {
        std::string id, role, name, parent;
        bool selected;
    };
    // An empty parent means the object stands at the top. The second tab list has its panel as
    // parent because its group is linked to the first, and the first list has none. The list is
    // matched by id, so its order says nothing about the order of the tree.
    const Expected expected[] = {
        {"#Page2.#tabs_01", "tablist", "Demo #9 top tabs", "", false},
        {"#Page2.#tabs_01.#ovx501_01", "tab", "1 Colours", "#Page2.#tabs_01", false},
        {"#Page2.#tabs_01.#ovx501_02", "tab", "2 Values", "#Page2.#tabs_01", true},
        {"#Page2.#tabs_02.#ovx502_01", "tab", "Red", "#Page2.#tabs_02", true},
        {"#Page2.#tabs_02", "tablist", "Demo #9 side tabs", "#Page2.#tabs_02#panel", false},
        {"#Page2.#ovx001", "button", "Ok", "", false},
        {"#Page2.convert", "button", "dec to hex", "", false},
        {"#Page2.#note", "textbox", "Note:", "", false},
        {"#Page2.#calendar", "text", "", "", false},
        {"#Page2.#files", "listbox", "Files", "", false},
        {"#Page2.#files/0", "option", "A.FSL", "#Page2.#files", false},
        {"#Page2.#files/1", "option", "B.FSL", "#Page2.#files", true},
    };
    for (const Expected& entry : expected) {
        SCOPED_TRACE(entry.id);
        const AccessibleObject& accessible = find(built, entry.id);
        EXPECT_EQ(accessible.role, entry.role);
        EXPECT_EQ(accessible.name, entry.name);
        EXPECT_EQ(accessible.parent, entry.parent);
        EXPECT_EQ(accessible.selected, entry.selected);
    }
    const AccessibleObject& memo = find(built, "#Page2.#note");
    EXPECT_TRUE(memo.multiline);
    // The carriage returns the host keeps between lines reach the page as line feeds.
    EXPECT_EQ(memo.value, "first line\nsecond line");
    EXPECT_EQ(find(built, "#Page2.#calendar").value, "  May 1994\n Mo Tu") << "without the blank lines at the end";
    EXPECT_TRUE(find(built, "#Page2.convert").spaceClicks);
    // Places in page pixels: 15 twips to the pixel.
    const AccessibleObject& ok = find(built, "#Page2.#ovx001");
    // Here 150 / 15 = 10 and 3000 / 15 = 200 for the place, 900 / 15 = 60 and 600 / 15 = 40 for
    // the size.
    EXPECT_EQ((std::array{ok.x, ok.y, ok.width, ok.height}), (std::array{10, 200, 60, 40}));
    // The second row is drawn one record below the first; labels are read, not listed.
    EXPECT_EQ(find(built, "#Page2.#files/1").y, (2100 + 300) / 15);
    for (const AccessibleObject& accessible : built.objects) EXPECT_NE(accessible.role, "") << accessible.id;
    // A tab whose label is empty shows nothing to choose: it is left out.
    for (const AccessibleObject& accessible : built.objects) EXPECT_NE(accessible.id, "#Page2.#tabs_02.#ovx502_02");
    // The side tabs stand one below the other, at 0 and 300 down, and the top tabs side by side;
    // that direction is what the flag tells.
    EXPECT_TRUE(find(built, "#Page2.#tabs_02").vertical);
    EXPECT_FALSE(find(built, "#Page2.#tabs_01").vertical);
    // The twelve objects listed above, the panel of the linked sub-group and the third file row. A
    // label or the blank tab slipping in would raise the count.
    EXPECT_EQ(built.objects.size(), 14u);
}

TEST_F(AccessibleTreeTest, ALinkedSubGroupIsThePanelOfTheMainTabThatIsOn) {
    const AccessibleTree built = tree();
    // The panel has no object of its own on the form: its id is that of the sub-group with #panel
    // added, and it is put between the sub-group and the top of the tree.
    const AccessibleObject& panel = find(built, "#Page2.#tabs_02#panel");
    EXPECT_EQ(panel.role, "tabpanel");
    EXPECT_EQ(panel.labelledBy, "#Page2.#tabs_01.#ovx501_02");
    EXPECT_EQ(find(built, "#Page2.#tabs_02").parent, panel.id);

    // Without the link the side tabs are a tab list by themselves, so no panel may remain.
    items_.linkedGroups.clear();
    for (const AccessibleObject& accessible : tree().objects) EXPECT_NE(accessible.role, "tabpanel");
}

TEST_F(AccessibleTreeTest, TheDefaultButtonIsMarkedOnlyWhileItIsShown) {
    // The library's state names the item in capitals and without its page, and it must still be
    // matched to #ovx001. Naming it is not enough: until defaultShown is set the button is not
    // marked.
    items_.defaultItem = "#OVX001";
    EXPECT_FALSE(find(tree(), "#Page2.#ovx001").isDefault);
    items_.defaultShown = true;
    EXPECT_TRUE(find(tree(), "#Page2.#ovx001").isDefault);
}

TEST_F(AccessibleTreeTest, ItemsOutOfTheTabStopsAreReachedOnlyByAClick) {
    EXPECT_FALSE(find(tree(), "#Page2.#tabs_02.#ovx502_01").pointerOnly);
    // The state names the group alone, in other letters than the form does. The side tab inside it
    // must take the mark from its group, and the tabs of the other group must not.
    items_.offTabStops = {"#page2.#TABS_02"};  // the whole group, as the notebook does
    const AccessibleTree built = tree();
    EXPECT_TRUE(find(built, "#Page2.#tabs_02.#ovx502_01").pointerOnly);
    EXPECT_FALSE(find(built, "#Page2.#tabs_01.#ovx501_01").pointerOnly);
}

TEST_F(AccessibleTreeTest, TheFocusIsTheHostsOrTheLibrarysOnItemsOrTheCurrentRowOfATableFrame) {
    EXPECT_EQ(tree().focus, "") << "nothing has the focus yet";

    form_.setFocus(form_.find("#note"));
    EXPECT_EQ(tree().focus, "#Page2.#note");

    // On an item, the library's record of its focus holds.
    form_.setFocus(form_.find("#ovx501_01"));
    // The host's focus is on the first tab and the library's on the second. The second must be
    // reported, since the host's focus says only that an item has it.
    items_.focusItem = "#ovx501_02";
    EXPECT_EQ(tree().focus, "#Page2.#tabs_01.#ovx501_02");

    // The host's focus is on the name field inside the record, which has no entry of its own in
    // the tree. The option of the current row stands for it, here row 1.
    form_.setFocus(fileName_);
    EXPECT_EQ(tree().focus, "#Page2.#files/1");
}

// A textbox says the field's text exactly, with its cursor and marker as the page's element
// counts them (UTF-16 code units: an emoji is two), and the focused one where its cursor shows.
TEST_F(AccessibleTreeTest, ATextboxHasTheFieldsTextCursorAndMarkerExactly) {
    Object& memo = *form_.find("#note");
    struct Case {
        const char* what;
        std::string text;
        std::int32_t cursor, marker;  // bytes, as the host keeps them
        std::string value;
        std::int32_t pageCursor, pageMarker;
    };
    // In the accented case byte 9 lies after "café üb": nine bytes, but seven units, as é and ü
    // take two bytes and one unit each. In the emoji case byte 5 is past one byte for the letter
    // and four for the emoji, which are 1 + 2 = 3 units. A carriage return and a line feed are one
    // each, so the first case keeps its 11.
    const Case cases[] = {
        {"blanks and an empty line at the end", "two words  \r\r", 11, 0, "two words  \n\n", 11, 0},
        {"a selection made backwards over accents", "caf\u00e9 \u00fcber", 9, 3, "caf\u00e9 \u00fcber", 7, 3},
        {"a cursor after an emoji", "a\U0001F600b", 5, 5, "a\U0001F600b", 3, 3},
        {"an empty field", "", 0, 0, "", 0, 0},
    };
    const std::shared_ptr<const TextMeasure> measure = evenTextMeasure();
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.what);
        memo.assignText(sample.text);
        memo.setCursorPosition(sample.cursor);
        memo.setMarkerPosition(sample.marker);
        // The measure is given although the memo has no focus, so that a missing caret place is
        // due to the focus and not to a missing measure.
        const AccessibleTree built = accessibleTreeOf(form_, items_, measure.get());
        const AccessibleObject& accessible = find(built, "#Page2.#note");
        EXPECT_EQ(accessible.value, sample.value);
        EXPECT_EQ(accessible.cursor, sample.pageCursor);
        EXPECT_EQ(accessible.marker, sample.pageMarker);
        EXPECT_FALSE(accessible.caretPlace) << "the memo has no focus";
    }

    // The focused field's cursor: after the first word on the first line, inside the field.
    memo.assignText("two words");
    // Puts cursor and marker on the same place, so there is no selection while the caret is looked
    // at.
    memo.placeCursorAndMarker(0);
    form_.setFocus(&memo);
    // Copied, not held by reference: the tree it is found in is a temporary that is gone after
    // this line.
    const AccessibleObject atStart = find(accessibleTreeOf(form_, items_, measure.get()), "#Page2.#note");
    memo.placeCursorAndMarker(3);
    const AccessibleObject afterWord = find(accessibleTreeOf(form_, items_, measure.get()), "#Page2.#note");
    // Both are read through the optional below, so the test has to stop here if either is empty.
    ASSERT_TRUE(atStart.caretPlace && afterWord.caretPlace);
    EXPECT_GE(atStart.caretPlace->x, atStart.x);
    EXPECT_GT(afterWord.caretPlace->x, atStart.caretPlace->x);
    // Both cursors stand on the first line, so only the place across may differ.
    EXPECT_EQ(afterWord.caretPlace->y, atStart.caretPlace->y);
    EXPECT_GT(atStart.caretPlace->height, 0);
    // The right edge told for the caret must not reach beyond the field itself.
    EXPECT_LE(atStart.caretPlace->right, atStart.x + atStart.width);
    const nlohmann::json description = nlohmann::json::parse(accessibleTreeJson(9100, accessibleTreeOf(form_, items_, measure.get())));
    for (const nlohmann::json& object : description["objects"])
        if (object["id"] == "#Page2.#note") {
            EXPECT_EQ(object["caret"]["x"], afterWord.caretPlace->x);
        }
}

TEST_F(AccessibleTreeTest, TheDescriptionLeavesOutWhatIsFalseOrEmpty) {
    const nlohmann::json description = nlohmann::json::parse(accessibleTreeJson(9100, tree()));
    EXPECT_EQ(description["window"], 9100);
    // The order of the objects is kept in the JSON, and the top tab list comes first. It is
    // neither selected nor vertical, so both fields must be absent rather than false.
    const nlohmann::json& first = description["objects"][0];
    EXPECT_EQ(first["role"], "tablist");
    EXPECT_FALSE(first.contains("selected"));
    EXPECT_FALSE(first.contains("vertical"));
    for (const nlohmann::json& object : description["objects"]) {
        if (object["id"] != "#Page2.#calendar") continue;
        EXPECT_FALSE(object.contains("name"));
        EXPECT_FALSE(object.contains("current")) << "the calendar marks no day";
    }
    bool sawSelected = false;
    // Leaving out what is false must not lose what is true. A missing field is read as false here,
    // so the sum turns true only if some object really says it is selected.
    for (const nlohmann::json& object : description["objects"]) sawSelected |= object.value("selected", false);
    EXPECT_TRUE(sawSelected);
}

TEST_F(AccessibleTreeTest, ATabListIsNamedByItsLabelOrByItsPlaceNumberedWhenTwoShareIt) {
    // A name given to the list wins over the one made from its place, so this list is "Colours"
    // and no longer "Demo #9 side tabs".
    form_.find("#tabs_02")->setAccessibleName("Colours");
    BoxObject& bottomTabs = add<BoxObject>(form_.page(), "#tabs_03", {150, 3600, 3000, 300});
    label(add(bottomTabs, ObjectClass::bitmap, "#ovx503_01", {0, 0, 1500, 300}, true), "A");
    label(add(bottomTabs, ObjectClass::bitmap, "#ovx503_02", {1500, 0, 1500, 300}, true), "B");
    // This group stands as high as #tabs_01, at 150 twips from the top, so both would be "Demo #9
    // top tabs". The first keeps the plain name and the later one gets the 2.
    BoxObject& moreTopTabs = add<BoxObject>(form_.page(), "#tabs_04", {3300, 150, 2000, 300});
    label(add(moreTopTabs, ObjectClass::bitmap, "#ovx504_01", {0, 0, 1000, 300}, true), "C");
    label(add(moreTopTabs, ObjectClass::bitmap, "#ovx504_02", {1000, 0, 1000, 300}, true), "D");
    const AccessibleTree built = tree();
    EXPECT_EQ(find(built, "#Page2.#tabs_01").name, "Demo #9 top tabs");
    EXPECT_EQ(find(built, "#Page2.#tabs_02").name, "Colours");
    EXPECT_EQ(find(built, "#Page2.#tabs_03").name, "Demo #9 bottom tabs");
    EXPECT_EQ(find(built, "#Page2.#tabs_04").name, "Demo #9 top tabs 2");
}

TEST_F(AccessibleTreeTest, ATextThatSaysWhatAButtonBesideItSaysIsReadWithTheButtonOnly) {
    // A named picture that does nothing on a click is an img, not a button.
    add(form_.page(), ObjectClass::bitmap, "send", {5000, 3000, 300, 300}).setAccessibleName("Send values to library");
    Object& words = add(form_.page(), ObjectClass::text, "#sendLabel", {3800, 3000, 1100, 400});
    // Apart from the line break these words equal the picture's name, so it is the picture's role
    // alone that keeps the text in the tree.
    words.assignText("Send values\rto library");
    // Begins with a button's name but says more, so it must stay: the whole text has to agree
    // before it is dropped.
    add(form_.page(), ObjectClass::text, "#other", {3800, 3500, 1100, 400}).assignText("Ok, then");
    const AccessibleTree built = tree();
    EXPECT_EQ(find(built, "#Page2.#other").role, "text");
    EXPECT_EQ(find(built, "#Page2.#sendLabel").role, "text") << "an img's name is not a button's";
    words.assignText("OK");  // the item Ok's name, in other letters
    for (const AccessibleObject& accessible : tree().objects) EXPECT_NE(accessible.id, "#Page2.#sendLabel");
}

TEST_F(AccessibleTreeTest, TheDayATextMarksIsItsCurrentPartCountedAsThePageCounts) {
    Object& calendar = *form_.find("#calendar");
    calendar.assignText("  Mai \xc3\xa9t\xc3\xa9\r 17 18 19");  // "été": two bytes a letter, one unit
    // Both letters é stand before the marked part and each has one byte more than it has units.
    // Bytes 14 and 16 therefore become units 12 and 14.
    calendar.setCursorPosition(14);
    calendar.setMarkerPosition(16);  // "18"
    const AccessibleTree built = tree();
    const AccessibleObject& marked = find(built, "#Page2.#calendar");
    EXPECT_EQ(marked.currentBegin, 12);
    EXPECT_EQ(marked.currentEnd, 14);
    const nlohmann::json description = nlohmann::json::parse(accessibleTreeJson(9100, tree()));
    for (const nlohmann::json& object : description["objects"])
        if (object["id"] == "#Page2.#calendar") {
            EXPECT_EQ(object["current"], nlohmann::json::array({12, 14}));
        }
}

// A clock face: a picture with two hands from one centre, the minutes the longer.
struct ClockCase {
    const char* name;
    // The ends are in twips within the face, with y growing downwards. At noon the minute hand
    // ends at 240 - 155 = 85, straight above the centre.
    Point minuteEnd;
    Point hourEnd;
    const char* time;
    // The case as a failing test names it.
    friend void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }
};

// Runs on the same form as the other tests, with a clock face added, once for each pair of hands
// listed below.
class ClockTest : public AccessibleTreeTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockTest, AClockFaceReadsTheTimeItsHandsShow) {
    BitmapObject& face = add<BitmapObject>(form_.page(), "clockFace", {4500, 150, 480, 480});
    face.setAccessibleName("clock");
    LineObject& minutes = add<LineObject>(face, "#lineMins", {0, 0, 480, 480});
    // Both hands begin in the middle of the face, which is 480 twips each way, so their ends alone
    // decide the time.
    minutes.setStart(Point(240, 240));
    minutes.setEnd(GetParam().minuteEnd);
    LineObject& hours = add<LineObject>(face, "#lineHrs", {0, 0, 480, 480});
    hours.setStart(Point(240, 240));
    hours.setEnd(GetParam().hourEnd);
    // At twenty past ten the minute hand ends 134 right of and 78 below the centre, about 120
    // degrees past twelve, which is 20 minutes. The hour hand ends 77 left and 64 above, about 310
    // degrees, which at 30 degrees an hour is a third past ten.
    EXPECT_EQ(find(tree(), "#Page2.clockFace").name, std::string("clock ") + GetParam().time);
}

// Hands 155 and 100 twips long; the hour hand stands past its hour by the minutes gone.
INSTANTIATE_TEST_SUITE_P(Hands, ClockTest, ::testing::Values(
    ClockCase{"TwentyPastTen", {374, 318}, {163, 176}, "10:20"},
    ClockCase{"Noon", {240, 85}, {240, 140}, "12:00"},
    ClockCase{"QuarterToFour", {85, 240}, {332, 278}, "3:45"},
    ClockCase{"HalfPastSix", {240, 395}, {214, 337}, "6:30"}),
    [](const ::testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

// Makes a tree of buttons whose id and name are the same word. Another name is thus another
// object: going from b to B takes one away and adds one. The places are left at zero.
std::shared_ptr<const AccessibleTree> treeOf(std::vector<std::string> names, std::string focus = "") {
    auto tree = std::make_shared<AccessibleTree>();
    for (std::string& name : names) tree->objects.push_back({.id = name, .role = "button", .name = name});
    tree->focus = std::move(focus);
    return tree;
}

// Gives the page state a new description with the patch that leads to it. The tree passed as
// before must be the one the state now holds, or a follower would put the patch over the wrong
// description. With none before there is no patch, and the description can only go whole.
void publish(PageState& page, std::shared_ptr<const AccessibleTree> before, std::shared_ptr<const AccessibleTree> after) {
    std::shared_ptr<const std::string> patch;
    if (before != nullptr) {
        auto text = std::make_shared<std::string>();
        writeAccessiblePatch(9100, *before, *after, *text);
        patch = text;
    }
    page.setAccessibleDescription(9100, after, patch);
}

TEST(AccessibleStreamTest, APageThatHoldsTheDescriptionGetsPatchesAndANewPageTheWhole) {
    PageState page;
    page.addWindow({9100, "Demo #9", 20, 10});
    // An EventStream remembers what it has sent to its page, so one stream stands for one page
    // over the whole test.
    EventStream early;
    const auto first = treeOf({"a", "b", "c"});
    publish(page, nullptr, first);
    std::vector<nlohmann::json> sent = accessEvents(early.eventsFor(page.snapshot()));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].contains("patch"));
    nlohmann::json held = sent[0];

    // Between them the two steps replace an object, add one, take two away and move the focus
    // twice, so both patches have work to do.
    const auto second = treeOf({"a", "B", "c", "d"}, "d");
    const auto third = treeOf({"a", "B"}, "a");
    // Both are published before the early page asks again, so it is two descriptions behind.
    publish(page, first, second);
    publish(page, second, third);
    sent = accessEvents(early.eventsFor(page.snapshot()));
    ASSERT_EQ(sent.size(), 2u) << "a patch for each description the page did not see";
    for (const nlohmann::json& description : sent) {
        EXPECT_TRUE(description["patch"].get<bool>());
        // The patches are put on in the order sent: the second was written against the result of
        // the first.
        held = applied(held, description);
    }
    const nlohmann::json whole = nlohmann::json::parse(accessibleTreeJson(9100, *third));
    EXPECT_EQ(held, whole);

    EventStream late;
    sent = accessEvents(late.eventsFor(page.snapshot()));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], whole) << "a new page gets the description whole";
    EXPECT_EQ(accessEvents(late.eventsFor(page.snapshot())).size(), 0u) << "nothing new, nothing sent";

    // Repeated when the page's focus went where the host's did not: the focus again, no object.
    page.repeatAccessibleDescription(9100);
    sent = accessEvents(late.eventsFor(page.snapshot()));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["focus"], "a");
    EXPECT_TRUE(sent[0]["objects"].empty());
    // The repeated focus comes in the form of a patch, and a page that already holds the
    // description is left with the same one.
    EXPECT_EQ(applied(whole, sent[0]), whole);

    page.removeWindow(9100);
    EXPECT_TRUE(page.snapshot().accessible.empty());
    // The window is gone by now. A repeat asked for late must neither bring its description back
    // nor send an event.
    page.repeatAccessibleDescription(9100);
    EXPECT_EQ(accessEvents(late.eventsFor(page.snapshot())).size(), 0u);
}

TEST(AccessibleStreamTest, APageTooFarBehindForThePatchesGetsTheWhole) {
    PageState page;
    page.addWindow({9100, "Demo #9", 20, 10});
    EventStream behind;
    auto tree = treeOf({"0"});
    publish(page, nullptr, tree);
    // The events are not looked at. The call is made so that the stream counts the first
    // description as held.
    behind.eventsFor(page.snapshot());
    // One update more than the state keeps. The patch from the first description to the second is
    // then no longer there, and the later ones are of no use without it.
    for (std::size_t step = 1; step <= updatesKept + 1; ++step) {
        auto next = treeOf({std::to_string(step)});
        publish(page, tree, next);
        tree = next;
    }
    const std::vector<nlohmann::json> sent = accessEvents(behind.eventsFor(page.snapshot()));
    // A single event with the newest description: the patches still kept are not sent along with
    // it.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], nlohmann::json::parse(accessibleTreeJson(9100, *tree)));
}

// The form changed in one way after another, with the objects each change marks: each patch,
// put over the description before it, gives the description of the form as it now stands;
// the entries the change reaches are written again in place when that cannot add or take away
// an entry, and the tree is then the one described afresh; a form unchanged gives no patch.
TEST_F(AccessibleTreeTest, EachPatchBringsTheDescriptionBeforeItToTheWholeOfTheNext) {
    struct Change {
        const char* what;
        std::function<void()> make;
        // Empty where only the items' state, the focus or the text measure changed.
        // describeChanges is then given no object and has to find the entries by itself.
        std::vector<const Object*> marked;
        // What describeChanges is expected to answer: true if it could bring the tree up to date
        // where it stands, false if the form must be described whole.
        bool inPlace;
    };
    Object& memo = *form_.find("#note");
    auto& files = olva::test::objectAs<TableFrameObject>(*form_.find("#files"));
    Object& sideTab = *form_.find("#ovx502_01");
    const Object* secondTopTab = form_.find("#ovx501_02");
    Object& blankTab = *form_.find("#ovx502_02");
    Object& sideTabs = *form_.find("#tabs_02");
    Object& calendar = *form_.find("#calendar");
    Object& convert = *form_.find("convert");
    // Added before the first description, so that moving a hand later changes an entry that is
    // already there.
    BitmapObject& face = add<BitmapObject>(form_.page(), "clockFace", {4500, 150, 480, 480});
    face.setAccessibleName("clock");
    LineObject& minutes = add<LineObject>(face, "#lineMins", {0, 0, 480, 480});
    minutes.setStart(Point(240, 240));
    minutes.setEnd(Point(374, 318));
    LineObject& hours = add<LineObject>(face, "#lineHrs", {0, 0, 480, 480});
    hours.setStart(Point(240, 240));
    hours.setEnd(Point(163, 176));
    const std::shared_ptr<const TextMeasure> measure = evenTextMeasure();
    // The order matters, as each change starts from what the one before left. The group that loses
    // its tab gets it back in the next step, and the composing ends only because an earlier step
    // began it. A change put in between must leave the state the later ones count on.
    const std::vector<Change> changes{
        {"nothing", [] {}, {}, true},
        {"a note typed", [&] { memo.replaceText(memo.text().size(), 0, " and a third"); }, {&memo}, true},
        {"another tab on", [&] { items_.activeItems[0].second = "#ovx501_01"; }, {}, true},
        {"a group with no tab on any more", [&] { items_.activeItems.pop_back(); }, {}, true},
        {"its tab on again", [&] { items_.activeItems.push_back({"#Page2.#tabs_02", "#ovx502_01"}); }, {}, true},
        {"a tab on, drawn again, the one it turned off not", [&] { items_.activeItems[0].second = "#ovx501_02"; },
         {secondTopTab}, true},
        {"a tab relabelled", [&] { sideTab.children().front()->assignText("Crimson"); }, {sideTab.children().front().get()}, true},
        {"the focus moved", [&] { form_.setFocus(&memo); }, {}, true},
        {"a selection made", [&] { memo.setMarkerPosition(3); }, {&memo}, true},
        {"the cursor moved", [&] { memo.placeCursorAndMarker(5); }, {&memo}, true},
        {"an input method composes", [&] { measure_ = measure.get(); }, {}, true},
        {"a key typed while it composes", [&] {
             // The text grows first and the cursor is then put at its new end, as typing a letter
             // does; the size is taken after the letter is in.
             memo.replaceText(memo.text().size(), 0, "x");
             memo.placeCursorAndMarker(static_cast<std::int32_t>(memo.text().size()));
         }, {&memo}, true},
        {"the focus left the composing field", [&] { form_.setFocus(&convert); }, {}, true},
        {"the focus back on it", [&] { form_.setFocus(&memo); }, {}, true},
        {"the composing over", [&] { measure_ = nullptr; }, {}, true},
        {"the clock's hands moved", [&] { minutes.setEnd(Point(240, 85)); }, {&minutes}, true},
        {"today marked", [&] {
             // Bytes 2 to 5 are the word May, after the two blanks in front. A cursor and marker
             // apart from each other are what makes a part of a text the current one.
             calendar.setCursorPosition(2);
             calendar.setMarkerPosition(5);
         }, {&calendar}, false},
        {"a blank tab labelled", [&] { blankTab.children().front()->assignText("Green"); }, {blankTab.children().front().get()}, false},
        {"a tab's label emptied", [&] { blankTab.children().front()->assignText(""); }, {blankTab.children().front().get()}, false},
        {"a tab list named", [&] { sideTabs.setAccessibleName("Colours"); }, {&sideTabs}, false},
        {"a button renamed as the text beside it reads", [&] { convert.children().front()->assignText("May 1994 Mo Tu"); },
         {convert.children().front().get()}, false},
        {"the button's name back", [&] { convert.children().front()->assignText("dec to\rhex"); }, {convert.children().front().get()},
         false},
        {"a row more", [&] { files.appendRow({4, {Value(4.0), Value("D.FSL")}}); }, {&files}, false},
        {"rows fewer, another current", [&] {
             // The row is copied into the new list before the old rows are replaced. The current
             // row was 1, which no longer exists, so it is set to 0 afterwards.
             files.setRows({files.tableFrame().rows.front()});
             files.setCurrentRow(0);
         }, {&files}, false},
        {"the default shown", [&] {
             // Both are set in one step, since a default item that is not shown changes nothing in
             // the tree and would give no patch.
             items_.defaultItem = "#ovx001";
             items_.defaultShown = true;
         }, {}, true},
        {"a tab out of the tab stops", [&] { items_.offTabStops = {"#Page2.#tabs_02.#ovx502_01"}; }, {}, true},
        {"a text emptied", [&] { calendar.assignText(" "); }, {&calendar}, false},
        {"the groups linked anew", [&] { items_.linkedGroups.clear(); }, {}, false},
    };
    // Working space handed to every call, so it is reused from one description to the next. After
    // describeChanges its marked member tells which entries were written again.
    DescribingRoom room;
    AccessibleTree before;
    describeInto(form_, items_, measure_, before, room);
    // Has to be the state the tree in before was made from, because describeChanges finds what
    // changed by comparing it with the present one.
    FormItemState itemsBefore = items_;
    nlohmann::json held = nlohmann::json::parse(accessibleTreeJson(9100, before));
    for (const Change& change : changes) {
        change.make();
        AccessibleTree after = before;  // as the desk keeps it
        const bool inPlace = describeChanges(form_, itemsBefore, items_, measure_, change.marked, after, room);
        EXPECT_EQ(inPlace, change.inPlace) << change.what;
        // On false the tree is described whole into the same variable, so the checks below hold
        // for both ways.
        if (!inPlace) describeInto(form_, items_, measure_, after, room);
        EXPECT_EQ(after, tree()) << change.what << ": kept up to date as described afresh";
        std::string patch;
        const bool changed = writeAccessiblePatch(9100, before, after, patch);
        // The first change does nothing and is the one case where no patch may come; every other
        // one must be noticed.
        EXPECT_EQ(changed, std::string(change.what) != "nothing") << change.what;
        if (inPlace) {
            // The desk compares only the entries written again: none that changed is left out.
            std::string ofRewritten;
            EXPECT_EQ(writeAccessiblePatch(9100, before, after, room.marked, ofRewritten), changed) << change.what;
            EXPECT_EQ(ofRewritten, patch) << change.what << ": the patch of the entries written again";
        }
        // Carries one description forward by patches alone over the whole list, as a page does, so
        // an error in one patch would still show in later steps.
        if (changed) held = applied(held, nlohmann::json::parse(patch));
        EXPECT_EQ(held, nlohmann::json::parse(accessibleTreeJson(9100, after))) << change.what;
        // Tree and items' state move on together. If one lagged behind, the next comparison would
        // start from two different moments.
        before = std::move(after);
        itemsBefore = items_;
    }
}

// The description written by hand holds each field as the page reads it.
TEST(AccessibleJsonTest, EachFieldOfAnObjectIsWrittenAsThePageReadsIt) {
    AccessibleTree tree;
    tree.focus = "note";
    tree.objects.push_back({.id = "tabs", .role = "tablist", .name = "Demo #9 side tabs", .vertical = true});
    // Units 3 up to but not including 5 are the 18 in "17 18".
    tree.objects.push_back({.id = "calendar", .role = "text", .value = "17 18", .currentBegin = 3, .currentEnd = 5});
    // A textbox tells its cursor and marker even when both are 0, while its empty name and value
    // are left out. The objects of other roles in this tree have neither field.
    tree.objects.push_back({.id = "empty", .role = "textbox"});
    // The reference is good only until the list grows again, so this object is the last one added.
    AccessibleObject& note = tree.objects.emplace_back();
    note.id = "note";
    note.role = "textbox";
    note.value = "ab";
    note.x = 1;
    note.cursor = 2;
    note.marker = 1;
    // The quotes in the font's name have to be escaped, and the long fraction must come back as
    // the same number. The colour is written as a decimal: 0x102030 is 16 * 65536 + 32 * 256 + 48
    // = 1056816.
    note.caretPlace = AccessibleObject::CaretPlace{.x = 10.5, .y = 3, .height = 14.25, .right = 200,
                                                   .fontFamily = "Liberation \"Sans\"", .fontPixels = 10.6666666666666667,
                                                   .bold = true, .color = 0x102030};
    const nlohmann::json expected = nlohmann::json::parse(R"({"window":7,"focus":"note","objects":[
        {"id":"tabs","role":"tablist","name":"Demo #9 side tabs","vertical":true,"x":0,"y":0,"width":0,"height":0},
        {"id":"calendar","role":"text","value":"17 18","current":[3,5],"x":0,"y":0,"width":0,"height":0},
        {"id":"empty","role":"textbox","cursor":0,"marker":0,"x":0,"y":0,"width":0,"height":0},
        {"id":"note","role":"textbox","value":"ab","cursor":2,"marker":1,"x":1,"y":0,"width":0,"height":0,
         "caret":{"x":10.5,"y":3,"height":14.25,"right":200,
                  "font":{"family":"Liberation \"Sans\"","pixels":10.6666666666666667,"bold":true},"color":1056816}}]})");
    // Compared after parsing, so the order in which the fields are written is of no concern here.
    EXPECT_EQ(nlohmann::json::parse(accessibleTreeJson(7, tree)), expected);
}

// A textbox whose value changed in one place travels as the splice of it, counted in UTF-16
// units as the page counts them, and the page that splices holds the new value exactly; a value
// too short to gain by it, or one the page reads with replacement characters, goes whole.
TEST(AccessibleJsonTest, ATextboxValueChangedInOnePlaceGoesAsItsSplice) {
    const std::string note = "The quick brown fox jumps over the lazy dog, and the dog sleeps on.";
    struct Case {
        const char* what;
        std::string before;
        std::string after;
        std::optional<std::vector<int>> fromAndRemoved;  // none: the value goes whole
    };
    // The note is 67 letters long. Taking its last one off is one unit removed at 66. Past the
    // emoji amid the text the end lies at 67 + 2 + 1 + 67 = 137. The letters é and è share their
    // first byte, so the splice must begin at the letter, 67 + 4 = 71, and not at the byte that
    // differs.
    const Case cases[] = {
        {"a word typed in the middle", note, note.substr(0, 10) + "very " + note.substr(10), std::vector{10, 0}},
        {"a letter taken off the end", note, note.substr(0, note.size() - 1), std::vector{66, 1}},
        {"a word taken out", note, note.substr(0, 4) + note.substr(10), std::vector{4, 6}},
        {"after an emoji, two units", "\xF0\x9F\x98\x80 " + note, "\xF0\x9F\x98\x80 x" + note, std::vector{3, 0}},
        {"past an emoji amid the text", note + "\xF0\x9F\x98\x80 " + note, note + "\xF0\x9F\x98\x80 " + note + "!",
         std::vector{137, 0}},
        {"one accented letter for another", note + " caf\xC3\xA9 au lait", note + " caf\xC3\xA8 au lait", std::vector{71, 1}},
        {"a short value", "abc", "abxc", std::nullopt},
        {"broken bytes before the change", "\xFF" + note, "\xFF" + note + "!", std::nullopt},
        {"typed into an empty note", "", note, std::nullopt},
        {"the same value, the cursor moved", note, note, std::vector{0, 0}},
    };
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.what);
        AccessibleTree before;
        before.objects.push_back({.id = "notes", .role = "textbox", .value = sample.before, .multiline = true});
        // A copy, so that the value and the cursor set below are the only differences the patch
        // can hold.
        AccessibleTree after = before;
        after.objects[0].value = sample.after;
        // Moves the cursor in every case, so there is a patch to send even where the value stays
        // the same. That case expects a splice that takes nothing away at 0.
        after.objects[0].cursor = 3;
        std::string patch;
        ASSERT_TRUE(writeAccessiblePatch(9, before, after, patch));
        const nlohmann::json sent = nlohmann::json::parse(patch);
        const nlohmann::json& object = sent["objects"][0];
        if (sample.fromAndRemoved) {
            ASSERT_TRUE(object.contains("edit")) << patch;
            // The splice stands in place of the value: sending both would give up what it saves.
            EXPECT_FALSE(object.contains("value"));
            EXPECT_EQ(object["edit"][0].get<int>(), (*sample.fromAndRemoved)[0]);
            EXPECT_EQ(object["edit"][1].get<int>(), (*sample.fromAndRemoved)[1]);
        } else {
            EXPECT_FALSE(object.contains("edit")) << patch;
        }
        // Whether the value came as a splice or whole, the page must end with what a full
        // description would give it.
        const nlohmann::json held = applied(nlohmann::json::parse(accessibleTreeJson(9, before)), sent);
        EXPECT_EQ(held, nlohmann::json::parse(accessibleTreeJson(9, after))) << "as the page holds it";
    }
}

TEST(AccessibleJsonTest, BrokenUtf8IsReplacedAndControlsEscaped) {
    AccessibleTree tree;
    // The é is good UTF-8 and stays. The two bytes after the blank begin no valid letter, so each
    // becomes one replacement character. The quotes, the backslash and both control characters
    // must come back unchanged once the JSON is read.
    tree.objects.push_back({.id = "a", .role = "text", .value = "caf\xC3\xA9 \xFF\xC3 \"q\"\\\x01\n"});
    const nlohmann::json parsed = nlohmann::json::parse(accessibleTreeJson(1, tree));
    EXPECT_EQ(parsed["objects"][0]["value"], "caf\xC3\xA9 \xEF\xBF\xBD\xEF\xBF\xBD \"q\"\\\x01\n");
}

// Plain bytes are copied many at a time: a byte to escape or replace is found at whatever
// place it stands in a long text, and the bytes around it go as they are.
TEST(AccessibleJsonTest, AByteToEscapeIsFoundAtEveryPlaceOfALongText) {
    struct Case {
        const char* what;
        std::string byte;
        // Differs from byte only for the broken one. The others are escaped or copied, and either
        // way read back as they were.
        std::string read;  // as the page reads it
    };
    const Case cases[] = {
        {"a quote", "\"", "\""},
        {"a backslash", "\\", "\\"},
        {"a control below a space", "\x1F", "\x1F"},
        {"a line break", "\n", "\n"},
        {"a broken byte", "\xFF", "\xEF\xBF\xBD"},
        {"an accented letter", "\xC3\xA9", "\xC3\xA9"},
        {"a space and a tilde, as they are", " ~", " ~"},
        {"the last byte before the top bit, as it is", "\x7F", "\x7F"},
    };
    // Twenty-four letters, so even at the last place tried seven plain ones follow the byte and
    // show that copying goes on after it.
    const std::string around = "abcdefghijklmnopqrstuvwx";
    for (const Case& sample : cases) {
        // Places 0 to 17 run past the first sixteen bytes, so a copy that takes eight or sixteen
        // at a time meets the byte at each place within a block and in the one after.
        for (std::size_t at = 0; at <= 17; ++at) {
            SCOPED_TRACE(std::string(sample.what) + " at " + std::to_string(at));
            AccessibleTree tree;
            tree.objects.push_back({.id = "a", .role = "text", .value = around.substr(0, at) + sample.byte + around.substr(at)});
            const nlohmann::json parsed = nlohmann::json::parse(accessibleTreeJson(1, tree));
            EXPECT_EQ(parsed["objects"][0]["value"], around.substr(0, at) + sample.read + around.substr(at));
        }
    }
}

// A text kept from a longer description holds the shorter one written into it exactly, and
// one far longer than the room it had grows to hold it.
TEST(AccessibleJsonTest, ADescriptionWrittenIntoAKeptTextIsExactlyItsOwnWhateverTheTextHeld) {
    AccessibleTree longer;
    // The quotes to be escaped come after the 20000 plain letters, so the writing has to go on
    // correctly once the text has grown.
    longer.objects.push_back({.id = "note", .role = "textbox", .value = std::string(20000, 'x') + "\"end\""});
    AccessibleTree shorter;
    shorter.objects.push_back({.id = "ok", .role = "button", .name = "Ok"});
    std::string kept;
    writeAccessibleTree(5, longer, kept);
    EXPECT_EQ(nlohmann::json::parse(kept)["objects"][0]["value"], longer.objects[0].value);
    // The text still holds the long description. Anything left of it behind the short one would
    // show in the exact comparison that follows.
    writeAccessibleTree(5, shorter, kept);
    // Compared letter by letter, not parsed, so this also fixes the order of the fields. The empty
    // focus is written, though an object's empty fields are not.
    EXPECT_EQ(kept, R"({"window":5,"focus":"","objects":[{"id":"ok","role":"button","x":0,"y":0,"width":0,"height":0,"name":"Ok"}]})");
    // A tree compared with itself has no patch. The text must be emptied all the same, or the
    // description from before could be taken for one.
    EXPECT_FALSE(writeAccessiblePatch(5, shorter, shorter, kept));
    EXPECT_EQ(kept, "") << "no patch leaves the text empty";
}

TEST(AccessibleRequestsTest, ReadsTheFocusRequestAndRefusesItsFaults) {
    std::string error;
    auto request = readFocusRequest(R"({"window":9100,"object":"#Page2.#ovx002"})", error);
    // The request is read through the optional below, so the test stops here if it was refused.
    ASSERT_TRUE(request) << error;
    EXPECT_EQ(request->window, 9100);
    EXPECT_EQ(request->object, "#Page2.#ovx002");

    // 70000 is above 65535 and -1 below zero, so neither fits a sixteen-bit window number, and
    // both are answered like a missing one. An object that is absent, empty or not a text likewise
    // gets one common reason.
    const std::pair<const char*, const char*> faults[] = {
        {"[]", "the body is no JSON object"},
        {R"({"object":"#Page2.#ovx002"})", "no window"},
        {R"({"window":70000,"object":"x"})", "no window"},
        {R"({"window":-1,"object":"x"})", "no window"},
        {R"({"window":9100})", "object is the full name of an object of the form"},
        {R"({"window":9100,"object":""})", "object is the full name of an object of the form"},
        {R"({"window":9100,"object":7})", "object is the full name of an object of the form"},
    };
    for (const auto& [body, reason] : faults) {
        SCOPED_TRACE(body);
        // Emptied before each body, so that the reason left by the last one cannot pass for this
        // one's.
        error.clear();
        EXPECT_FALSE(readFocusRequest(body, error));
        EXPECT_EQ(error, reason);
    }
    error.clear();
    // A name of 1001 letters is too long to be taken. Only the refusal is checked here, not the
    // reason given.
    EXPECT_FALSE(readFocusRequest(R"({"window":9100,"object":")" + std::string(1001, 'a') + "\"}", error));
}

}  // namespace
}  // namespace host::desk

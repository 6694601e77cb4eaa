// The object model: classes as kinds read from one table, objects that hold only their own
// class's state, and setters that mark an object for repaint exactly when they change it.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/objects/BitmapObject.h"
#include "host/runtime/objects/BoxObject.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/objects/LineObject.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/objects/TableFrameObject.h"
#include "support/ValuePrinting.h"

namespace host {
namespace {

// The name labels the test and the text is what the class table is compared with. They are
// separate fields because a test name may hold just letters, digits and underscores, a limit the
// text need not share.
struct ClassCase {
    const char* name;
    ObjectClass objectClass;
    std::string_view text;
    friend void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.name; }
};

// Written out by hand, so a class added to ObjectClass is tested once it has a row here.
const ClassCase classCases[] = {
    {"Form", ObjectClass::form, "Form"},       {"Page", ObjectClass::page, "Page"},
    {"Box", ObjectClass::box, "Box"},          {"Bitmap", ObjectClass::bitmap, "Bitmap"},
    {"Text", ObjectClass::text, "Text"},       {"Field", ObjectClass::field, "Field"},
    {"TableFrame", ObjectClass::tableFrame, "TableFrame"}, {"Record", ObjectClass::record, "Record"},
    {"Line", ObjectClass::line, "Line"},       {"Button", ObjectClass::button, "Button"},
};

class ObjectClasses : public ::testing::TestWithParam<ClassCase> {};

// Checks both directions, so two classes that shared a text would fail for at least one of them.
// classNamed gives an optional, and an empty one compares unequal to any class.
TEST_P(ObjectClasses, TheClassAndItsTextNameEachOther) {
    EXPECT_EQ(classText(GetParam().objectClass), GetParam().text);
    EXPECT_EQ(classNamed(GetParam().text), GetParam().objectClass);
}

TEST_P(ObjectClasses, AMadeObjectIsOfItsClassAndOnlyOfIt) {
    const auto object = makeObject(GetParam().objectClass, "#made");
    EXPECT_EQ(object->objectClass(), GetParam().objectClass);
    EXPECT_EQ(object->className(), GetParam().text);
    const ObjectClass own = GetParam().objectClass;
    // Each cast must succeed exactly when the class is its own. For Form, Page, Text, Record and
    // Button all five casts must give null.
    EXPECT_EQ(object->as<BoxObject>() != nullptr, own == ObjectClass::box);
    EXPECT_EQ(object->as<BitmapObject>() != nullptr, own == ObjectClass::bitmap);
    EXPECT_EQ(object->as<FieldObject>() != nullptr, own == ObjectClass::field);
    EXPECT_EQ(object->as<TableFrameObject>() != nullptr, own == ObjectClass::tableFrame);
    EXPECT_EQ(object->as<LineObject>() != nullptr, own == ObjectClass::line);
}

INSTANTIATE_TEST_SUITE_P(Every, ObjectClasses, ::testing::ValuesIn(classCases),
                         [](const ::testing::TestParamInfo<ClassCase>& info) { return std::string(info.param.name); });

TEST(ObjectClassNames, ATextThatNamesNoClassExactlyNamesNone) {
    // Matching is by exact text: another case, a trailing space or one letter in the wrong case
    // ("Tableframe") finds nothing, and the answer is an empty optional, not a default class.
    for (std::string_view text : {"", "field", "FIELD", "Field ", "Widget", "Tableframe"})
        EXPECT_FALSE(classNamed(text).has_value()) << '"' << text << '"';
}

TEST(ObjectIdentity, OnlyAnUnnamedObjectTakesTheNameTheLoaderMakes) {
    const auto unnamed = makeObject(ObjectClass::box, "");
    unnamed->nameUnnamed("#Box3");
    EXPECT_EQ(unnamed->name(), "#Box3");
    const auto named = makeObject(ObjectClass::box, "#frame");
    named->nameUnnamed("#Box4");
    EXPECT_EQ(named->name(), "#frame") << "a name the description gave is kept";
}

// A cast to the wrong class gives null, so callers can use as() as the test of the class. The
// object cast to its own class is the same object, not a copy.
TEST(ObjectClassNames, AFieldOnABoxIsNothing) {
    const auto box = makeObject(ObjectClass::box, "#box");
    EXPECT_EQ(box->as<FieldObject>(), nullptr);
    // The const reference picks the const overload of as(), which has to give the same answers.
    const Object& seen = *box;
    EXPECT_EQ(seen.as<FieldObject>(), nullptr);
    EXPECT_EQ(seen.as<BoxObject>(), box.get());
}

// The object of the form of that name, as its class.
template <class ClassObject>
ClassObject& in(FormInstance& form, std::string_view name) {
    // The name must be one the fixture added and ClassObject must be its class: neither find nor
    // as is checked for null here.
    return *form.find(name)->as<ClassObject>();
}

// A case calls one or more setters on a form that has just been drawn and returns the object it
// touched, so that the test can look at that object's own mark.
struct SetterCase {
    const char* name;
    std::function<Object&(FormInstance&)> change;
    // Whether the object must be marked afterwards. False covers both a setter given the value
    // already there and a change that shows nowhere on the screen.
    bool changes;
    friend void PrintTo(const SetterCase& c, std::ostream* os) { *os << c.name; }
};

// A form holding one object of each class whose state has setters, drawn: no marks left.
class SetterMarks : public ::testing::TestWithParam<SetterCase> {
protected:
    // The names given here are the ones the cases look up. The objects are otherwise left as they
    // are made, because the "AsItWas" cases count on the state of a new object.
    SetterMarks() : form_("Setters", "setters.json", "#Page2", Rect{0, 0, 3000, 3000}) {
        add(makeObjectOf<BitmapObject>("#bitmap"));
        add(makeObjectOf<BoxObject>("#box"));
        add(makeObjectOf<LineObject>("#line"));
        add(makeObjectOf<FieldObject>("#field"));
        add(makeObjectOf<TableFrameObject>("#frame"));
    }

    // Puts the object on the form's page, so that its marks reach form_ and draw() finds it in the
    // containment order.
    void add(std::shared_ptr<Object> object) { form_.adopt(form_.page(), std::move(object)); }

    // What a painter does once it has drawn the whole form.
    void draw() {
        // There are three marks to clear: the one on each object, the form's list of changed
        // objects and the form's own flag. The test reads all three, so one left from building the
        // form would be taken for the setter's work.
        for (Object* object : form_.objectsInContainmentOrder()) object->clearChanged();
        form_.changedObjects().clear();
        form_.changed = false;
    }

    // Belongs to one test alone, as gtest makes a new fixture for each case; no change carries
    // over to the next.
    FormInstance form_;
};

// Four by two pixels need the eight values given. It stands at namespace scope so that the
// captureless lambda below can use it.
const Picture stripPicture = Picture::fromPixels(4, 2, std::vector<std::uint32_t>(8, 0xFF336699));

// The cases that expect no mark set what a new object already has. If a default changes in one of
// the classes, the matching case here has to change with it.
const SetterCase setterCases[] = {
    {"APictureAsItWas", [](FormInstance& f) -> Object& {
         // An empty picture over an empty picture: the setter must see the two as equal, although
         // they are separate Picture objects.
         auto& bitmap = in<BitmapObject>(f, "#bitmap");
         bitmap.setPicture(Picture());
         return bitmap;
     }, false},
    {"AnotherPicture", [](FormInstance& f) -> Object& {
         auto& bitmap = in<BitmapObject>(f, "#bitmap");
         bitmap.setPicture(stripPicture);
         return bitmap;
     }, true},
    {"TheScrollAsItWas", [](FormInstance& f) -> Object& {
         auto& bitmap = in<BitmapObject>(f, "#bitmap");
         bitmap.setScroll({0, 0});
         return bitmap;
     }, false},
    {"AnotherScroll", [](FormInstance& f) -> Object& {
         auto& bitmap = in<BitmapObject>(f, "#bitmap");
         bitmap.setScroll({0, 16});
         return bitmap;
     }, true},
    {"TheBoxAsItWas", [](FormInstance& f) -> Object& {
         auto& box = in<BoxObject>(f, "#box");
         // The whole BoxData is compared, so handing over an equal one counts as no change.
         box.setBox(BoxData{});
         return box;
     }, false},
    {"ABoxFilled", [](FormInstance& f) -> Object& {
         auto& box = in<BoxObject>(f, "#box");
         box.setBox({false, Red});
         return box;
     }, true},
    {"ABoxFramed", [](FormInstance& f) -> Object& {
         auto& box = in<BoxObject>(f, "#box");
         box.setBox({true, std::nullopt});
         return box;
     }, true},
    {"TheLineStartAsItWas", [](FormInstance& f) -> Object& {
         auto& line = in<LineObject>(f, "#line");
         line.setStart({0, 0});
         return line;
     }, false},
    {"TheLineEndMoved", [](FormInstance& f) -> Object& {
         auto& line = in<LineObject>(f, "#line");
         line.setEnd({240, 60});
         return line;
     }, true},
    {"TheLineAsItWas", [](FormInstance& f) -> Object& {
         auto& line = in<LineObject>(f, "#line");
         line.setLine(LineData{});
         return line;
     }, false},
    {"TheLineRecoloured", [](FormInstance& f) -> Object& {
         auto& line = in<LineObject>(f, "#line");
         // Both ends stay at {0, 0}, where a new line starts, so it is not a move that marks the
         // line. The next case does the same for the width.
         line.setLine({{0, 0}, {0, 0}, Red, 1});
         return line;
     }, true},
    {"TheLineWidened", [](FormInstance& f) -> Object& {
         auto& line = in<LineObject>(f, "#line");
         line.setLine({{0, 0}, {0, 0}, Black, 3});
         return line;
     }, true},
    {"AFieldLeftAsItWas", [](FormInstance& f) -> Object& {
         auto& field = in<FieldObject>(f, "#field");
         // Three setters share one case: a mark from any one of them makes it fail.
         field.setEditing(false);
         field.setFirstLine(0);
         field.setLabel("");
         return field;
     }, false},
    {"AFieldInEditMode", [](FormInstance& f) -> Object& {
         auto& field = in<FieldObject>(f, "#field");
         field.setEditing(true);
         return field;
     }, true},
    {"AMemoScrolled", [](FormInstance& f) -> Object& {
         auto& field = in<FieldObject>(f, "#field");
         field.setFirstLine(3);
         return field;
     }, true},
    {"AFieldLabelled", [](FormInstance& f) -> Object& {
         auto& field = in<FieldObject>(f, "#field");
         field.setLabel("Note:");
         return field;
     }, true},
    {"AFieldsRowHeldByAnother", [](FormInstance& f) -> Object& {
         auto& field = in<FieldObject>(f, "#field");
         field.setLockedByAnother(true);
         return field;
     }, true},
    {"AFrameLeftAsItWas", [](FormInstance& f) -> Object& {
         auto& frame = in<TableFrameObject>(f, "#frame");
         // A new frame has -1 as its current row, which is no row at all. Row 0 is therefore
         // already a change, as AFrameOnAnotherRow expects.
         frame.setCurrentRow(-1);
         frame.setTopRow(0);
         frame.setColumns({});
         return frame;
     }, false},
    {"AFramesColumnsRead", [](FormInstance& f) -> Object& {
         auto& frame = in<TableFrameObject>(f, "#frame");
         frame.setColumns({"Name", "Size"});
         return frame;
     }, true},
    {"AFramesRowsGivenAnew", [](FormInstance& f) -> Object& {
         auto& frame = in<TableFrameObject>(f, "#frame");
         // Rows given anew mark the frame even when the list is empty, unlike setColumns({})
         // above, which leaves a new frame unmarked.
         frame.setRows({});
         return frame;
     }, true},
    {"AFrameOnAnotherRow", [](FormInstance& f) -> Object& {
         auto& frame = in<TableFrameObject>(f, "#frame");
         frame.setCurrentRow(0);
         return frame;
     }, true},
    {"AFrameScrolled", [](FormInstance& f) -> Object& {
         auto& frame = in<TableFrameObject>(f, "#frame");
         frame.setTopRow(2);
         return frame;
     }, true},
    {"TheRectAsItWas", [](FormInstance& f) -> Object& {
         auto& bitmap = in<BitmapObject>(f, "#bitmap");
         bitmap.setRect(Rect{});
         return bitmap;
     }, false},
    {"ABitmapMoved", [](FormInstance& f) -> Object& {
         auto& bitmap = in<BitmapObject>(f, "#bitmap");
         // Just the x coordinate differs from the empty rectangle. The object still has no area,
         // yet the move counts as a change.
         bitmap.setRect({150, 0, 0, 0});
         return bitmap;
     }, true},
    {"ABoxGivenAnotherSize", [](FormInstance& f) -> Object& {
         auto& box = in<BoxObject>(f, "#box");
         box.setRect({0, 0, 900, 600});
         return box;
     }, true},
    {"AFieldTakenOffTheTabStops", [](FormInstance& f) -> Object& {
         auto& field = in<FieldObject>(f, "#field");
         field.setTabStop(false);  // which objects the focus can rest on is not drawn
         return field;
     }, false},
    {"OnlyTheTableBookkeepingChanged", [](FormInstance& f) -> Object& {
         auto& field = in<FieldObject>(f, "#field");
         // tableState is written directly, with no setter in between, so nothing runs that could
         // mark the object.
         field.tableState.modified = true;  // the table's bookkeeping: nothing drawn changes
         return field;
     }, false},
};

// Compares all three marks with the one expectation: the object, the form's flag and the list must
// agree, since a mark that reached only some of them would leave the repaint incomplete.
TEST_P(SetterMarks, MarksTheObjectForRepaintExactlyWhenItChangesIt) {
    // Has to come before the change, or the marks from building the form would be counted too.
    draw();
    Object& object = GetParam().change(form_);
    EXPECT_EQ(object.isChanged(), GetParam().changes);
    EXPECT_EQ(form_.changed, GetParam().changes) << "the form is told to draw a frame";
    // One entry, not one per setter call: the changed object is listed once.
    EXPECT_EQ(form_.changedObjects().size(), GetParam().changes ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Every, SetterMarks, ::testing::ValuesIn(setterCases),
                         [](const ::testing::TestParamInfo<SetterCase>& info) { return std::string(info.param.name); });

// A text's colour runs cover it exactly through every replacement: what is put in takes the
// colour it is put into.
struct ReplacementCase {
    const char* name;
    // Offset into "abcd" where the replacement goes in. A count of 0 removes nothing, so the case
    // is plain typing.
    std::size_t begin;
    std::size_t count;
    std::string_view replacement;
    std::vector<std::pair<std::size_t, Color>> runs;  // after it, over "abcd" as Black "ab", Red "cd"
    friend void PrintTo(const ReplacementCase& c, std::ostream* os) { *os << c.name; }
};

// In ARangeAcrossBothReplaced, "b" and "c" go and "xyz" comes in at 1, inside the black part:
// "axyz" is 4 Black and "d" is 1 Red. Where the colours meet, at 2, the new "x" takes the colour
// on its left, giving 3 Black and 2 Red. Deleting a whole part must leave no run of length 0.
const ReplacementCase replacementCases[] = {
    {"TypedAtTheStart", 0, 0, "x", {{3, Black}, {2, Red}}},
    {"TypedAtTheEnd", 4, 0, "xy", {{2, Black}, {4, Red}}},
    {"TypedWhereTheColoursMeet", 2, 0, "x", {{3, Black}, {2, Red}}},
    {"ARangeAcrossBothReplaced", 1, 2, "xyz", {{4, Black}, {1, Red}}},
    {"TheRedPartDeleted", 2, 2, "", {{2, Black}}},
    {"AllDeleted", 0, 4, "", {}},
};

class TextReplacements : public ::testing::TestWithParam<ReplacementCase> {};

TEST_P(TextReplacements, KeepTheColourRunsCoveringTheText) {
    const auto text = makeObject(ObjectClass::text, "#label");
    text->assignText("abcd");
    // Splits the text into two runs, Black "ab" and Red "cd", which each case starts from.
    text->colorRange(2, 4, Red);
    text->replaceText(GetParam().begin, GetParam().count, GetParam().replacement);
    std::vector<std::pair<std::size_t, Color>> runs;
    // Turned into pairs of length and colour, so that the list can be compared with the expected
    // one in a single step.
    for (const ColorRun& run : text->colorRuns()) runs.emplace_back(run.length, run.color);
    EXPECT_EQ(runs, GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(Every, TextReplacements, ::testing::ValuesIn(replacementCases),
                         [](const ::testing::TestParamInfo<ReplacementCase>& info) { return std::string(info.param.name); });

// The cursor and marker stand at character starts inside the text whatever they are set to, so
// that nothing that reads them (drawing, editing, the accessible text) meets half a character.
struct PlaceCase {
    const char* name;
    // Wider than the 32 bits of the place kept, so that a case can ask for a value that does not
    // fit there.
    std::int64_t set;
    // Where it stands in "a\u00e9\u20acb": "a" at 0, the two bytes of e-acute at 1, the three of
    // the euro at 3, "b" at 6.
    std::int32_t kept;
    friend void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }
};

// The text is 1 + 2 + 3 + 1 = 7 bytes long, and 7 itself is allowed: the place after the last
// character. An offset inside a character goes back to its start, so 2 becomes 1 and 5 becomes 3.
// The low 32 bits of 2 to the power 40 are all zero, so cutting the value down before limiting it
// would give 0 and not the expected 7.
const PlaceCase placeCases[] = {
    {"TheStart", 0, 0},
    {"ACharacterStart", 3, 3},
    {"InsideATwoByteCharacter", 2, 1},
    {"InsideAThreeByteCharacterAtItsLastByte", 5, 3},
    {"TheEnd", 7, 7},
    {"PastTheEnd", 100, 7},
    {"BeforeTheStart", -3, 0},
    {"FarBeyondWhatAnOffsetHolds", std::int64_t{1} << 40, 7},
};

class TextPlacesSet : public ::testing::TestWithParam<PlaceCase> {
protected:
    // Starts both places at 6, the start of "b". No case expects 6 as its result, so a setter that
    // did nothing cannot pass, and the place that was not set is easy to tell from the other.
    TextPlacesSet() {
        text_->assignText("a\u00e9\u20acb");
        text_->placeCursorAndMarker(6);
        // Giving the text its content may mark the object; SettingAPlaceMarksNothing needs to
        // start without a mark.
        text_->clearChanged();
    }
    std::shared_ptr<Object> text_ = makeObject(ObjectClass::text, "#label");
};

TEST_P(TextPlacesSet, TheCursorStaysAtACharacterStartInsideTheText) {
    text_->setCursorPosition(GetParam().set);
    EXPECT_EQ(text_->cursorPosition(), GetParam().kept);
    EXPECT_EQ(text_->markerPosition(), 6) << "the marker stays where it was";
}

TEST_P(TextPlacesSet, TheMarkerStaysAtACharacterStartInsideTheText) {
    text_->setMarkerPosition(GetParam().set);
    EXPECT_EQ(text_->markerPosition(), GetParam().kept);
    EXPECT_EQ(text_->cursorPosition(), 6) << "the cursor stays where it was";
}

// Both places go through the same correction, so they end on the same offset even when the one
// asked for lies inside a character. A difference between them would read as a selection.
TEST_P(TextPlacesSet, BothTogetherLeaveNoSelection) {
    text_->placeCursorAndMarker(GetParam().set);
    EXPECT_EQ(text_->cursorPosition(), GetParam().kept);
    EXPECT_EQ(text_->markerPosition(), GetParam().kept);
    EXPECT_FALSE(text_->hasSelection());
}

// The edit that moves them marks the object once for its step (or only the rows it changed):
// a place set on its own must not mark the whole object over that.
TEST_P(TextPlacesSet, SettingAPlaceMarksNothing) {
    // The places may really move here, and still no mark may appear. The flag for the line end,
    // the goal column and the wish to reveal the cursor follow the same rule.
    text_->setCursorPosition(GetParam().set);
    text_->setMarkerPosition(GetParam().set);
    text_->setCursorAtLineEnd(true);
    text_->setCursorGoalX(12.5);
    text_->setCursorToReveal(true);
    EXPECT_FALSE(text_->isChanged());
}

INSTANTIATE_TEST_SUITE_P(Every, TextPlacesSet, ::testing::ValuesIn(placeCases),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// A new text can be shorter or have its characters elsewhere, so every place kept from the old one
// has to be fitted to it again.
TEST(TextPlaces, ATextGivenAnewKeepsTheCursorAtACharacterStartInsideIt) {
    const auto text = makeObject(ObjectClass::text, "#label");
    text->assignText("abcdefgh");
    text->setCursorPosition(7);
    text->setMarkerPosition(2);
    text->setCursorAtLineEnd(true);
    text->setCursorGoalX(30.0);
    // The new text is 4 bytes long, so the cursor's 7 becomes 4. The marker's 2 would still be
    // inside the text, but it goes along with the cursor. The line-end flag and the goal column
    // belonged to the old layout and are dropped.
    text->assignText("a\u20ac");  // the euro's bytes at 1, 2 and 3
    EXPECT_EQ(text->cursorPosition(), 4) << "past the shorter text: at its end";
    EXPECT_EQ(text->markerPosition(), 4) << "the selection is gone";
    EXPECT_FALSE(text->cursorAtLineEnd());
    EXPECT_FALSE(text->cursorGoalX().has_value());
    EXPECT_TRUE(text->cursorToReveal());
    text->setCursorPosition(3);
    text->assignText("a\u20acb");
    EXPECT_EQ(text->cursorPosition(), 1) << "inside the euro: at its start";
}

// With the cursor at 1 and the marker at 4 the selection is still 1 up to 4, "bcd". Code that
// reads it can take begin as the lower offset without asking which way it was made.
TEST(TextPlaces, AReverseCursorReadsAsASelectionFromItsLowerEnd) {
    const auto text = makeObject(ObjectClass::text, "#label");
    text->assignText("abcdef");
    text->setCursorPosition(1);
    text->setMarkerPosition(4);
    EXPECT_TRUE(text->hasSelection());
    EXPECT_EQ(text->selectionBegin(), 1u);
    EXPECT_EQ(text->selectionEnd(), 4u);
}

// A field's value and its shown text have one home, so that they cannot disagree.
struct ValueCase {
    // What a field is given and what it must then show. The value read back is checked against
    // shown, or for a text against the text field.
    const char* name;
    Value shown;
    std::string text;  // what the field shows
    friend void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }
};

// Blank and EmptyText both show nothing and differ just in whether a value is assigned. In the
// last case the byte FF is no valid UTF-8; read as Latin-1 it is U+00FF, which UTF-8 writes as C3
// BF, and that repaired text is also what the value reads back as.
const ValueCase valueCases[] = {
    {"Blank", Value(), ""},
    {"EmptyText", Value(std::string()), ""},
    {"Text", Value("note 11"), "note 11"},
    {"WholeNumber", Value(255), "255"},
    {"Fraction", Value(2.5), "2.5"},
    {"Logical", Value(true), "True"},
    {"BrokenUtf8Repaired", Value(std::string("a\xFF")), "a\xC3\xBF"},  // a stray byte read as Latin-1
};

class FieldValues : public ::testing::TestWithParam<ValueCase> {
protected:
    std::shared_ptr<FieldObject> field_ = makeObjectOf<FieldObject>("#decValue");
};

// The number 2.5 shows as "2.5" but must come back as a number. Comparing isAssigned first keeps a
// blank apart from an empty text, which look the same on the screen.
TEST_P(FieldValues, AValueShownReadsBackAsItselfWithItsTextShown) {
    field_->showValue(GetParam().shown);
    EXPECT_EQ(field_->text(), GetParam().text);
    const Value read = field_->value();
    EXPECT_EQ(read.isAssigned(), GetParam().shown.isAssigned());
    // A text value may have been repaired on the way in, so it is compared with the text shown and
    // not with the bytes given.
    if (GetParam().shown.isText())
        EXPECT_EQ(read, Value(GetParam().text)) << "a text value is the text shown";
    else
        EXPECT_EQ(read, GetParam().shown) << "any other value is kept as it is";
}

TEST_P(FieldValues, ATextAssignedOverAnyValueIsTheValue) {
    field_->showValue(GetParam().shown);
    // Taken after showValue and before the edit, so the difference checked below can come from
    // assignText alone.
    const std::uint64_t before = field_->valueVersion();
    // Once text is assigned, the earlier value is gone, whatever its type: a field that held 255
    // now holds the text "typed over".
    field_->assignText("typed over");
    EXPECT_EQ(field_->value(), Value("typed over"));
    EXPECT_NE(field_->valueVersion(), before) << "a copy of the value taken before is no longer current";
}

INSTANTIATE_TEST_SUITE_P(Every, FieldValues, ::testing::ValuesIn(valueCases),
                         [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

// No showValue has run, so this is the state the field is made in: no value assigned, which is not
// the same as an empty text.
TEST(FieldValue, ANewFieldIsBlank) {
    EXPECT_FALSE(makeObjectOf<FieldObject>("#new")->value().isAssigned());
}

}  // namespace
}  // namespace host

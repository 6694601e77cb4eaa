// Text an input method composes in the focus field: laid out in the field at the cursor (in
// place of a selection), the value, its history and its colours untouched; the field as it
// was once the composition is dropped, whatever dropped it. Measured with known advances
// (KnownMeasure.h): letters 6 pixels, blanks 3.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/runtime/input/FieldEditing.h"
#include "host/runtime/input/FieldScrolling.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/objects/TextView.h"
#include "host_fields/KnownMeasure.h"

namespace host {
namespace {

const testing::KnownMeasure measure;

class PreEditTest : public ::testing::Test {
protected:
    // A field of the form with the focus: a memo whose text box is 100 pixels wide and shows
    // three lines, or a one-line field 30 pixels wide.
    FieldObject& focusField(const std::string& text, bool memo) {
        auto field = makeObjectOf<FieldObject>("#field" + std::to_string(++fields_));
        field->setRect(memo ? Rect{0, 0, (100 + 6) * twipsPerPixel, (3 * 12 + 4) * twipsPerPixel}
                            : Rect{0, 0, (30 + 6) * twipsPerPixel, 20 * twipsPerPixel});
        field->setMemo(memo);
        field->setEditing(true);
        FieldObject& added = *field;
        EXPECT_TRUE(form_.adopt(form_.page(), std::move(field)));
        added.assignText(text);
        form_.setFocus(&added);
        return added;
    }

    static void select(Object& field, std::int32_t marker, std::int32_t cursor) {
        field.setMarkerPosition(marker);
        field.setCursorPosition(cursor);
    }

    static std::string shownText(const Object& field) { return std::string(TextView::asShown(field, measure).text()); }

    int fields_ = 0;
    FormInstance form_{"In code", "in-code.json", "#Page2", Rect{0, 0, 4000, 4000}};
};

TEST_F(PreEditTest, StandsAtTheCursorWithTheInputMethodsCursorInItAndLeavesTheValueAlone) {
    Object& field = focusField("abcdef", false);
    select(field, 3, 3);
    form_.setPreEdit("XYZ", 1);
    const TextView shown = TextView::asShown(field, measure);
    EXPECT_EQ(shown.text(), "abcXYZdef");
    ASSERT_TRUE(shown.preEdit());
    EXPECT_EQ(shown.preEdit()->begin, 3u);
    EXPECT_EQ(shown.preEdit()->end, 6u);
    const TextMarks marks = shown.marks(field);
    EXPECT_EQ(marks.cursor.position, 4u) << "after the composition's first character";
    EXPECT_EQ(marks.underlineBegin, 3u);
    EXPECT_EQ(marks.underlineEnd, 6u);
    // The rest of the text moved on by the composition's width.
    const TextView value(field, measure);
    EXPECT_DOUBLE_EQ(shown.caretX({6, false}), value.caretX({3, false}) + 18);
    // The value, its history and the view editing works in know nothing of it.
    EXPECT_EQ(field.text(), "abcdef");
    EXPECT_EQ(field.cursorPosition(), 3);
    EXPECT_TRUE(field.editHistory().undo.empty());
    EXPECT_EQ(value.text(), "abcdef");
    EXPECT_FALSE(value.preEdit());
}

TEST_F(PreEditTest, TakesThePlaceOfTheSelectionItWillReplaceAndHidesTheSelection) {
    struct Case {
        const char* name;
        std::int32_t marker;
        std::int32_t cursor;
    };
    for (const Case& entry : {Case{"cursor after the selection", 1, 4}, Case{"cursor before the selection", 4, 1}}) {
        Object& field = focusField("abcdef", false);
        select(field, entry.marker, entry.cursor);
        form_.setPreEdit("XY", 2);
        const TextView shown = TextView::asShown(field, measure);
        EXPECT_EQ(shown.text(), "aXYef") << entry.name;
        const TextMarks marks = shown.marks(field);
        EXPECT_EQ(marks.selectionBegin, marks.selectionEnd) << entry.name << ": no selection shows";
        EXPECT_EQ(marks.cursor.position, 3u) << entry.name;
        form_.dropPreEdit();
        const TextMarks after = TextView::asShown(field, measure).marks(field);
        EXPECT_EQ(after.selectionBegin, 1u) << entry.name << ": the selection back";
        EXPECT_EQ(after.selectionEnd, 4u) << entry.name;
    }
}

TEST_F(PreEditTest, IsInTheFontColourAndTheColoursAroundItStayOnTheirCharacters) {
    Object& field = focusField("abcdef", false);
    Font black = field.font();
    black.color = Black;
    field.setFont(black);
    field.colorRange(4, 6, Red);  // "ef"
    select(field, 2, 2);
    form_.setPreEdit("XY", 2);
    const TextView shown = TextView::asShown(field, measure);
    ASSERT_EQ(shown.text(), "abXYcdef");
    std::string colours;
    for (const ColorRun& run : shown.colorRuns()) colours += std::string(run.length, run.color == Red ? 'r' : 'b');
    EXPECT_EQ(colours, "bbbbbbrr");
    EXPECT_EQ(field.colorRuns().size(), 2u) << "the field's own runs as they were";
}

TEST_F(PreEditTest, WrapsInAMemoAndMovesTheRestOfTheTextOn) {
    // "aaa aaa aaa" is one line of 60 pixels; with six more words at the cursor after the
    // second it runs over three lines of four words, its last word on the last.
    Object& field = focusField("aaa aaa aaa", true);
    select(field, 8, 8);
    form_.setPreEdit("bbb bbb bbb bbb bbb bbb ", 24);
    const TextView shown = TextView::asShown(field, measure);
    EXPECT_EQ(TextView(field, measure).layout().lineCount(), 1u);
    EXPECT_EQ(shown.layout().lineCount(), 3u);
    const std::size_t lastWord = shown.text().rfind("aaa");
    EXPECT_EQ(shown.layout().lineOf({lastWord, false}), 2u);
    EXPECT_EQ(shown.layout().lineOf(shown.marks(field).cursor), 2u) << "the input method's cursor before the last word";
}

TEST_F(PreEditTest, IsKeptInViewAndGoesWithTheScrollItCaused) {
    // A one-line field 30 pixels wide shows "aaaa" whole; the composition runs past its end.
    FieldObject& field = focusField("aaaa", false);
    select(field, 4, 4);
    revealCursor(field, measure);
    ASSERT_EQ(field.field().firstCharacter, 0u);
    form_.setPreEdit("bbbbbb", 6);
    revealCursor(field, measure);
    EXPECT_GT(field.field().firstCharacter, 0u) << "scrolled to the input method's cursor";
    const TextView shown = TextView::asShown(field, measure);
    const double cursorX = shown.caretX(shown.marks(field).cursor);
    EXPECT_LE(cursorX, shown.box().right());
    form_.dropPreEdit();
    EXPECT_EQ(field.field().firstCharacter, 0u) << "scrolled back as it was";
    EXPECT_EQ(shownText(field), "aaaa");
}

// Whatever ends it, the field shows its value again and is drawn anew.
TEST_F(PreEditTest, GoesWhenTheFocusLeavesOrTheTextIsGivenAnewOrItIsDropped) {
    struct Case {
        const char* name;
        void (*end)(FormInstance& form, Object& field, Object& other);
    };
    const Case cases[] = {
        {"dropped (Esc in the input method)", [](FormInstance& form, Object&, Object&) { form.dropPreEdit(); }},
        {"the focus moved on", [](FormInstance& form, Object&, Object& other) { form.setFocus(&other); }},
        {"the focus gone", [](FormInstance& form, Object&, Object&) { form.setFocus(nullptr); }},
        {"the form gave the field a text", [](FormInstance&, Object& field, Object&) { field.assignText("abc"); }},
    };
    for (const Case& entry : cases) {
        Object& other = focusField("other", false);
        Object& field = focusField("abc", false);
        select(field, 3, 3);
        form_.setPreEdit("XY", 2);
        ASSERT_EQ(shownText(field), "abcXY") << entry.name;
        field.clearChanged();
        entry.end(form_, field, other);
        EXPECT_FALSE(form_.preEdit()) << entry.name;
        EXPECT_EQ(shownText(field), "abc") << entry.name;
        EXPECT_TRUE(field.isChanged()) << entry.name << ": not drawn again";
        EXPECT_EQ(field.text(), "abc") << entry.name;
    }
}

// A commit arrives as typed text once the composition is dropped: the value takes it once, as
// one undoable step, and shows no composition.
TEST_F(PreEditTest, ACommitIsTypedWhereTheCompositionStood) {
    Object& field = focusField("abcdef", false);
    select(field, 3, 3);
    form_.setPreEdit("XY", 2);
    form_.dropPreEdit();
    ASSERT_TRUE(insertText(field, "XY"));
    EXPECT_EQ(field.text(), "abcXYdef");
    EXPECT_EQ(shownText(field), "abcXYdef");
    EXPECT_EQ(TextView::asShown(field, measure).marks(field).underlineEnd, 0u);
    ASSERT_TRUE(undoEdit(field));
    EXPECT_EQ(field.text(), "abcdef");
}

TEST_F(PreEditTest, ShowsOnlyInTheFocusAndKeepsItsCursorOnACharacterStart) {
    Object& other = focusField("other", false);
    Object& field = focusField("abc", false);
    select(field, 3, 3);
    // "é" is two bytes: a cursor inside it stands before it; one past the end stands at the end.
    form_.setPreEdit("\xC3\xA9x", 1);
    EXPECT_EQ(form_.preEdit()->cursor, 0u);
    form_.setPreEdit("\xC3\xA9x", 40);
    EXPECT_EQ(form_.preEdit()->cursor, 3u);
    EXPECT_EQ(shownText(other), "other") << "a field without the focus";
    EXPECT_EQ(shownText(field), "abc\xC3\xA9x");
}

}  // namespace
}  // namespace host

/*
 * Runs the host editing functions on field objects held in memory and checks what each call leaves
 * behind: the text, the cursor, the marker, the colour runs, the table state and the undo history.
 * Most tests build a field with editedField, make one or more calls and compare the results, often
 * looping over a table of cases. Cursor and marker are byte offsets into the UTF-8 text; the bytes
 * between them, in either order, are the selection, and equal offsets mean none. A "\r" in a text
 * is a line break and takes one offset of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/runtime/objects/BitmapObject.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/input/FieldEditing.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/input/FieldEditing.h"
#include "host/runtime/objects/Object.h"

namespace {

using host::BitmapObject;
using host::ColorRun;
using host::FieldObject;
using host::makeObjectOf;
using host::Object;

constexpr host::Color red = 0xFF0000;

// Every character the same width: lines as the text breaks them, columns as x.
const host::TextMeasure& evenly() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for every case that uses it.
    static const std::shared_ptr<const host::TextMeasure> measure = host::evenTextMeasure();
    return *measure;
}
constexpr host::Color blue = 0x0000FF;

// A field in edit mode holding text, with the cursor and the marker at the given places.
std::shared_ptr<FieldObject> editedField(const std::string& text, std::int32_t cursor, std::int32_t marker) {
    // The offsets are handed on exactly as given, so a case can start with them past the end of
    // the text or in the middle of a character and check how the editing functions cope. Cursor
    // and marker are set after the text they refer to is in place.
    auto field = makeObjectOf<FieldObject>("#notes");
    field->setEditing(true);
    field->assignText(text);
    field->setCursorPosition(cursor);
    field->setMarkerPosition(marker);
    return field;
}

// One row of the edit table: a starting state, the edit, and the state it must leave. The marker
// may stand before or after the cursor, as a selection can be made in both directions.
struct EditCase {
    const char* what;
    std::string text;
    std::int32_t cursor;
    std::int32_t marker;
    // Takes either a function such as deleteLeft by name or a lambda, which insertText needs to
    // pass its text along.
    std::function<bool(Object&)> edit;
    // Expected both as the edit's return value and as the field's modified flag, so an edit that
    // does nothing must report false and leave the table state untouched.
    bool changes;
    std::string expectedText;
    std::int32_t expectedCursor;
    std::int32_t expectedMarker;
};

TEST(FieldEditingTest, EditsChangeTextCursorAndMarkerAsTheirTableSays) {
    using namespace host;
    // Offsets can be checked by hand. In "one two  three" with the cursor at 9, ctrl+backspace
    // skips the blanks at 8 and 7 and the word down to 4, so bytes 4 to 9 go and the cursor ends
    // at 4. Ctrl+delete from 4 in "one two three" removes "two " and the cursor stays. A cursor of
    // 9 in "abc" counts as 3 before the backspace, hence "ab" and 2. Where there is a selection,
    // every kind of deletion removes just that.
    const EditCase cases[] = {
        {"typing at the cursor", "abc", 1, 1, [](Object& o) { return insertText(o, "XY"); }, true, "aXYbc", 3, 3},
        {"typing into an empty text", "", 0, 0, [](Object& o) { return insertText(o, "a"); }, true, "a", 1, 1},
        {"typing replaces the selection", "hello world", 6, 11, [](Object& o) { return insertText(o, "there"); }, true,
         "hello there", 11, 11},
        {"typing replaces a selection made backwards", "hello world", 5, 0, [](Object& o) { return insertText(o, "J"); },
         true, "J world", 1, 1},
        {"a typed line break", "ab", 1, 1, [](Object& o) { return insertText(o, "\r"); }, true, "a\rb", 2, 2},
        {"backspace", "abc", 2, 2, deleteLeft, true, "ac", 1, 1},
        {"backspace at the start", "abc", 0, 0, deleteLeft, false, "abc", 0, 0},
        {"backspace joins lines", "ab\rcd", 3, 3, deleteLeft, true, "abcd", 2, 2},
        {"backspace over a selection", "abcdef", 1, 4, deleteLeft, true, "aef", 1, 1},
        {"delete", "abc", 1, 1, deleteRight, true, "ac", 1, 1},
        {"delete at the end", "abc", 3, 3, deleteRight, false, "abc", 3, 3},
        {"delete over a selection", "abcdef", 4, 1, deleteRight, true, "aef", 1, 1},
        {"a cursor past the end is taken back to the end", "abc", 9, 9, deleteLeft, true, "ab", 2, 2},
        {"ctrl+backspace takes the word before", "one two  three", 9, 9, deleteWordLeft, true, "one three", 4, 4},
        {"ctrl+backspace inside a word takes its start", "one two", 6, 6, deleteWordLeft, true, "one o", 4, 4},
        {"ctrl+delete takes up to the next word", "one two three", 4, 4, deleteWordRight, true, "one three", 4, 4},
        {"ctrl+delete at the end", "one", 3, 3, deleteWordRight, false, "one", 3, 3},
        {"ctrl+backspace over a selection takes only it", "one two", 1, 2, deleteWordLeft, true, "oe two", 1, 1},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new field for each case, so neither the modified flag nor an undo step carries over
        // from the row before.
        auto field = editedField(c.text, c.cursor, c.marker);
        EXPECT_EQ(c.edit(*field), c.changes);
        EXPECT_EQ(field->text(), c.expectedText);
        EXPECT_EQ(field->cursorPosition(), c.expectedCursor);
        EXPECT_EQ(field->markerPosition(), c.expectedMarker);
        EXPECT_EQ(field->tableState.modified, c.changes);
        // An edit must also write the new text through to the field's value. For an edit that
        // changes nothing the test makes no claim about the value.
        if (c.changes) {
            EXPECT_EQ(field->value(), host::Value(c.expectedText));
        }
    }
}

// Like EditCase, but the text must come out as it went in, so only the two offsets have expected
// results.
struct MoveCase {
    const char* what;
    std::string text;
    std::int32_t cursor;
    std::int32_t marker;
    // The moves also take a measure or a shift flag, so each row wraps its call in a lambda that
    // supplies them.
    std::function<bool(Object&)> move;
    // True also when the cursor stays put and only a selection is dropped: on the last line,
    // cursor 12 with marker 10 becomes 12 and 12, and that counts as a move. With shift the marker
    // stays, so a cursor that can go no further gives false.
    bool moves;
    std::int32_t expectedCursor;
    std::int32_t expectedMarker;
};

TEST(FieldEditingTest, CursorMovesAcrossLines) {
    using namespace host;
    // Lines: "first" (0-5), "ab" (6-8), "third" (9-14).
    const std::string memo = "first\rab\rthird";
    // With even widths the column carries over as a plain number. Down from offset 1 is column 1
    // of the line starting at 6, so 7; down from 4 would be column 4, but "ab" ends at 8. Up from
    // 11 is column 2 of the third line, which lands on 8. Without shift, left and right on a
    // selection go to its near edge instead of moving one step: 4 and 1 give 1 for left, 1 and 4
    // give 4 for right.
    const MoveCase cases[] = {
        {"left", memo, 3, 3, [](Object& o) { return moveCursorLeft(o); }, true, 2, 2},
        {"left over a line break", memo, 6, 6, [](Object& o) { return moveCursorLeft(o); }, true, 5, 5},
        {"left at the start", memo, 0, 0, [](Object& o) { return moveCursorLeft(o); }, false, 0, 0},
        {"left drops a selection at its start", memo, 4, 1, [](Object& o) { return moveCursorLeft(o); }, true, 1, 1},
        {"left with shift extends", memo, 4, 4, [](Object& o) { return moveCursorLeft(o, true); }, true, 3, 4},
        {"right over a line break", memo, 5, 5, [](Object& o) { return moveCursorRight(o); }, true, 6, 6},
        {"right at the end", memo, 14, 14, [](Object& o) { return moveCursorRight(o); }, false, 14, 14},
        {"right drops a selection at its end", memo, 1, 4, [](Object& o) { return moveCursorRight(o); }, true, 4, 4},
        {"down keeps the column", memo, 1, 1, [](Object& o) { return moveCursorDown(o, evenly()); }, true, 7, 7},
        {"down to a shorter line goes to its end", memo, 4, 4, [](Object& o) { return moveCursorDown(o, evenly()); }, true, 8, 8},
        {"down from a short line keeps its column", memo, 8, 8, [](Object& o) { return moveCursorDown(o, evenly()); }, true, 11, 11},
        {"down on the last line", memo, 10, 10, [](Object& o) { return moveCursorDown(o, evenly()); }, false, 10, 10},
        {"up keeps the column", memo, 11, 11, [](Object& o) { return moveCursorUp(o, evenly()); }, true, 8, 8},
        {"up to the first line", memo, 7, 7, [](Object& o) { return moveCursorUp(o, evenly()); }, true, 1, 1},
        {"up on the first line", memo, 3, 3, [](Object& o) { return moveCursorUp(o, evenly()); }, false, 3, 3},
        {"down on the last line drops a selection", memo, 12, 10, [](Object& o) { return moveCursorDown(o, evenly()); }, true,
         12, 12},
        {"up on the first line drops a selection", memo, 1, 3, [](Object& o) { return moveCursorUp(o, evenly()); }, true, 1, 1},
        {"word left at the start", memo, 0, 0, [](Object& o) { return moveWordLeft(o); }, false, 0, 0},
        {"word left at the start drops a selection", memo, 0, 3, [](Object& o) { return moveWordLeft(o); }, true, 0, 0},
        {"word right at the end", memo, 14, 14, [](Object& o) { return moveWordRight(o); }, false, 14, 14},
        {"word right at the end drops a selection", memo, 14, 10, [](Object& o) { return moveWordRight(o); }, true, 14, 14},
        {"word right at the end with shift keeps the selection", memo, 14, 10, [](Object& o) { return moveWordRight(o, true); },
         false, 14, 10},
        {"up with shift selects", memo, 11, 11, [](Object& o) { return moveCursorUp(o, evenly(), true); }, true, 8, 11},
        {"begin of the text", memo, 11, 11, [](Object& o) { return moveCursorToBegin(o); }, true, 0, 0},
        {"end of the text", memo, 2, 2, [](Object& o) { return moveCursorToEnd(o); }, true, 14, 14},
        {"end with shift selects the rest", memo, 2, 2, [](Object& o) { return moveCursorToEnd(o, true); }, true, 14, 2},
        {"begin of the line", memo, 8, 8, [](Object& o) { return moveCursorToLineBegin(o, evenly()); }, true, 6, 6},
        {"end of the line", memo, 6, 6, [](Object& o) { return moveCursorToLineEnd(o, evenly()); }, true, 8, 8},
        {"end of the last line", memo, 9, 9, [](Object& o) { return moveCursorToLineEnd(o, evenly()); }, true, 14, 14},
        {"end of a line that ends the text while there", memo, 14, 14, [](Object& o) { return moveCursorToLineEnd(o, evenly()); },
         false, 14, 14},
        {"down into an empty last line", "ab\r", 1, 1, [](Object& o) { return moveCursorDown(o, evenly()); }, true, 3, 3},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto field = editedField(c.text, c.cursor, c.marker);
        EXPECT_EQ(c.move(*field), c.moves);
        EXPECT_EQ(field->cursorPosition(), c.expectedCursor);
        EXPECT_EQ(field->markerPosition(), c.expectedMarker);
        EXPECT_EQ(field->text(), c.text) << "a move never edits";
        EXPECT_FALSE(field->tableState.modified);
    }
}

// Lines count from 1 and columns from 0. A cursor just before a break still belongs to the line it
// ends, and one just after it starts the next line.
TEST(FieldEditingTest, CursorLineAndColumnCountOnTheLines) {
    struct Case {
        std::string text;
        std::int32_t cursor;
        std::int32_t line;
        std::int32_t column;
    };
    const Case cases[] = {
        {"", 0, 1, 0},         {"abc", 3, 1, 3},        {"ab\rcd", 2, 1, 2}, {"ab\rcd", 3, 2, 0},
        {"ab\rcd", 5, 2, 2},   {"ab\r\rcd", 4, 3, 0},   {"ab\r", 3, 2, 0},   {"abc", 7, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.text << "\" cursor " << c.cursor);
        // The same offset for both means no selection.
        auto field = editedField(c.text, c.cursor, c.cursor);
        EXPECT_EQ(host::cursorLine(*field), c.line);
        EXPECT_EQ(host::cursorColumn(*field), c.column);
    }
}

// Setting a line, a column or a position moves the marker along with the cursor, which ends any
// selection; setting the marker moves the marker alone and so makes one. Values out of range go to
// the nearest valid place instead of being refused.
TEST(FieldEditingTest, PlacingTheCursorClampsToTheText) {
    struct Case {
        const char* what;
        // Returns nothing here, because the table judges a placement only by where cursor and
        // marker end up.
        std::function<void(Object&)> place;
        std::int32_t cursor;
        std::int32_t marker;
    };
    // Lines: "one" (0-3), "four" (4-8), "x" (9-10), ten characters in all; the cursor starts at 6
    // with the marker at 2.
    const Case cases[] = {
        {"line 1 keeps the column", [](Object& o) { host::setCursorLine(o, 1); }, 2, 2},
        {"line 3 is shorter than the column", [](Object& o) { host::setCursorLine(o, 3); }, 10, 10},
        {"a line past the last is the last", [](Object& o) { host::setCursorLine(o, 9); }, 10, 10},
        {"a line before the first is the first", [](Object& o) { host::setCursorLine(o, 0); }, 2, 2},
        {"column on the cursor's line", [](Object& o) { host::setCursorColumn(o, 4); }, 8, 8},
        {"a column past the line's end is its end", [](Object& o) { host::setCursorColumn(o, 40); }, 8, 8},
        {"a negative column is the line's start", [](Object& o) { host::setCursorColumn(o, -3); }, 4, 4},
        {"position", [](Object& o) { host::setCursorPos(o, 9); }, 9, 9},
        {"a position past the end", [](Object& o) { host::setCursorPos(o, 99); }, 10, 10},
        {"the marker selects from the cursor", [](Object& o) { host::setMarkerPos(o, 0); }, 6, 0},
        {"a marker past the end", [](Object& o) { host::setMarkerPos(o, 99); }, 6, 10},
        {"the whole text", [](Object& o) { host::selectWholeText(o); }, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto field = editedField("one\rfour\rx", 6, 2);
        c.place(*field);
        EXPECT_EQ(field->cursorPosition(), c.cursor);
        EXPECT_EQ(field->markerPosition(), c.marker);
    }
}

TEST(FieldEditingTest, TypingNeedsEditModeOnFieldsButNotOnTexts) {
    auto field = editedField("note", 4, 4);
    // Edit mode goes off only after the text and cursor are set, so the refusals below come from
    // the mode and not from an empty text or a cursor with nothing beside it.
    field->setEditing(false);
    EXPECT_FALSE(host::insertText(*field, "s"));
    EXPECT_FALSE(host::deleteLeft(*field));
    EXPECT_FALSE(host::deleteRight(*field));
    EXPECT_EQ(field->text(), "note");
    EXPECT_FALSE(field->tableState.modified);
    EXPECT_TRUE(host::moveCursorLeft(*field)) << "the cursor still moves in a field shown only";

    // A text object accepts typing without ever being put into edit mode; that gate holds for
    // fields alone.
    auto label = makeObject(host::ObjectClass::text, "label");
    label->assignText("ab");
    label->placeCursorAndMarker(2);
    EXPECT_TRUE(host::insertText(*label, "c"));
    EXPECT_EQ(label->text(), "abc");
    EXPECT_EQ(label->as<FieldObject>(), nullptr) << "a text object has no field state, no table to write to";

    // An object of another class refuses the typing and must not pick up a text on the way.
    auto bitmap = makeObjectOf<BitmapObject>("#ovx001");
    EXPECT_FALSE(host::insertText(*bitmap, "x"));
    EXPECT_TRUE(bitmap->text().empty());
}

// Lets a row of the table write its expected runs as a braced list; an empty list stands for a
// text without any run.
std::vector<ColorRun> runs(std::initializer_list<ColorRun> list) { return list; }

// Compares run by run, not colour by colour along the text: two neighbouring black runs of 2 do
// not equal one black run of 4. The tests therefore also demand that runs of the same colour are
// merged.
bool sameRuns(const std::vector<ColorRun>& left, const std::vector<ColorRun>& right) {
    // The form of std::equal with both end iterators returns false for lists of different size, so
    // a missing or surplus run at the end is caught without reading past the shorter list.
    return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](const ColorRun& a, const ColorRun& b) {
        return a.length == b.length && a.color == b.color;
    });
}

// Text for a failure message, one "length x colour" entry per run with the colour in decimal: a
// red run of 2 prints as "2x16711680 ".
std::string describe(const std::vector<ColorRun>& colorRuns) {
    std::string text;
    for (const ColorRun& run : colorRuns) text += std::to_string(run.length) + "x" + std::to_string(run.color) + " ";
    return text;
}

// Typed text takes the colour of the character before it, and at the start of the text, where
// there is none, that of the first character. Over a selection it takes the colour the selection
// began with: with 2 to 5 selected, the Z replacing "cde" is red like the c. Runs must cover the
// text exactly after each edit, so their lengths add up to its length.
TEST(FieldEditingTest, ColourRunsFollowTheEdits) {
    using namespace host;
    struct Case {
        const char* what;
        std::int32_t cursor;
        std::int32_t marker;
        std::function<void(Object&)> edit;
        std::string expectedText;
        std::vector<ColorRun> expectedRuns;
    };
    // Every case starts from "abcdef" with "cd" red and the rest black.
    const Case cases[] = {
        {"typed inside a run takes its colour", 3, 3, [](Object& o) { insertText(o, "XY"); }, "abcXYdef",
         runs({{2, Black}, {4, red}, {2, Black}})},
        {"typed after a run continues it", 4, 4, [](Object& o) { insertText(o, "X"); }, "abcdXef",
         runs({{2, Black}, {3, red}, {2, Black}})},
        {"typed before a run takes the colour before", 2, 2, [](Object& o) { insertText(o, "X"); }, "abXcdef",
         runs({{3, Black}, {2, red}, {2, Black}})},
        {"typed at the start takes the first colour", 0, 0, [](Object& o) { insertText(o, "X"); }, "Xabcdef",
         runs({{3, Black}, {2, red}, {2, Black}})},
        {"typed over a selection takes its first colour", 2, 5, [](Object& o) { insertText(o, "Z"); }, "abZf",
         runs({{2, Black}, {1, red}, {1, Black}})},
        {"deleting a whole run merges its neighbours", 2, 4, [](Object& o) { deleteLeft(o); }, "abef",
         runs({{4, Black}})},
        {"deleting inside a run shortens it", 3, 3, [](Object& o) { deleteLeft(o); }, "abdef",
         runs({{2, Black}, {1, red}, {2, Black}})},
        {"a colour set on a selection colours only it", 4, 6, [](Object& o) { setTextColor(o, blue); }, "abcdef",
         runs({{2, Black}, {2, red}, {2, blue}})},
        {"a colour set without a selection colours all", 1, 1, [](Object& o) { setTextColor(o, blue); }, "abcdef",
         runs({{6, blue}})},
        {"assigning a text resets the colours", 0, 0, [](Object& o) { o.assignText("new"); }, "new", runs({{3, Black}})},
        {"deleting everything leaves no run", 0, 6, [](Object& o) { deleteRight(o); }, "", runs({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto field = editedField("abcdef", 0, 0);
        // The numbers are a begin and an end, not a begin and a length: 2 up to 4 is "cd". The
        // colour goes straight to the range, whatever the selection, and the case's own cursor and
        // marker are set afterwards.
        field->colorRange(2, 4, red);
        field->setCursorPosition(c.cursor);
        field->setMarkerPosition(c.marker);
        c.edit(*field);
        EXPECT_EQ(field->text(), c.expectedText);
        EXPECT_TRUE(sameRuns(field->colorRuns(), c.expectedRuns)) << describe(field->colorRuns());
    }
}

TEST(FieldEditingTest, AColourOnASelectionLeavesTheFontColour) {
    auto field = editedField("abc", 0, 2);
    host::setTextColor(*field, red);
    EXPECT_EQ(field->font().color, host::Black);
    // Without shift this drops the selection, so the d is added at offset 3. With the selection
    // still there it would replace "ab".
    host::moveCursorToEnd(*field);
    host::insertText(*field, "d");
    EXPECT_EQ(field->colorAt(3), host::Black) << "typed after the black c";
    EXPECT_EQ(field->colorAt(1), red);
}

// An empty text has no character to carry a colour, yet the one set on it must not be lost: the
// first text typed takes it.
TEST(FieldEditingTest, TypingIntoAnEmptyTextTakesTheFontColour) {
    auto field = editedField("", 0, 0);
    host::setTextColor(*field, blue);
    host::insertText(*field, "ab");
    EXPECT_TRUE(sameRuns(field->colorRuns(), runs({{2, blue}}))) << describe(field->colorRuns());
}

TEST(FieldEditingTest, RunsPutBackThatNoLongerCoverTheTextAreMended) {
    // Runs taken when the text was other than it is now, without a run for it.
    auto field = editedField("", 0, 0);
    field->assignText("abc");
    // Leaves three characters that no run accounts for. Typing one more must then give a single
    // run of 4 over the whole text, not a run of 1 for the new character alone.
    field->restoreColorRuns({});
    field->placeCursorAndMarker(3);
    host::insertText(*field, "d");
    EXPECT_TRUE(sameRuns(field->colorRuns(), runs({{4, host::Black}}))) << describe(field->colorRuns());
}

TEST(FieldEditingTest, MemoViewOpensOnlyInEditMode) {
    auto field = editedField("note", 0, 0);
    field->setEditing(false);
    // A refused opening returns false and must leave the memoView flag as it was.
    EXPECT_FALSE(host::enterMemoView(*field));
    EXPECT_FALSE(field->field().memoView);
    field->setEditing(true);
    EXPECT_TRUE(host::enterMemoView(*field));
    EXPECT_TRUE(field->field().memoView);
    EXPECT_TRUE(field->field().completeDisplay);
    host::leaveMemoView(*field);
    EXPECT_FALSE(field->field().memoView);
    EXPECT_TRUE(field->field().completeDisplay) << "the whole text stays shown";
}

// Line numbers start at 1 and a line's length leaves out its break. "four" starts at 4, after
// "one" and its break; the text's final break opens an empty third line at 4 + 4 + 1 = 9.
TEST(FieldEditingTest, LinesOfTheText) {
    auto field = editedField("one\rfour\r", 0, 0);
    EXPECT_EQ(host::lineCount(*field), 3);
    EXPECT_EQ(host::lineStart(*field, 2), 4);
    EXPECT_EQ(host::lineLength(*field, 2), 4);
    EXPECT_EQ(host::lineStart(*field, 3), 9);
    EXPECT_EQ(host::lineLength(*field, 3), 0);
    EXPECT_EQ(host::lineStart(*field, 7), 9) << "past the last line is the last line";
}

// Characters of several bytes and several code points: each is one step for every move and
// every deletion, and what is left is always valid UTF-8.
TEST(FieldEditingTest, MovesAndDeletionsTakeWholeCharacters) {
    // From 2 to 11 bytes and up to three code points each. Stepping by bytes would fail on all of
    // them, and stepping by code points would fail on the accented e, the thumbs-up and the joined
    // woman.
    const std::string characters[] = {
        "\xC3\xA9",                                          // é
        "e\xCC\x81",                                         // e with a combining accent
        "\xE4\xB8\xAD",                                      // 中
        "\xF0\x9F\x98\x80",                                  // 😀
        "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",                  // a thumbs-up with its skin tone
        "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB",      // a woman at a computer (joined)
    };
    for (const std::string& character : characters) {
        SCOPED_TRACE(character);
        const std::string text = "a" + character + "b";
        // The byte offset just behind the character, which itself starts at 1 after the "a". For
        // the two-byte é it is 3.
        const auto after = static_cast<std::int32_t>(1 + character.size());
        auto field = editedField(text, after, after);
        EXPECT_TRUE(host::moveCursorLeft(*field));
        EXPECT_EQ(field->cursorPosition(), 1);
        EXPECT_TRUE(host::moveCursorRight(*field));
        EXPECT_EQ(field->cursorPosition(), after);
        // Extending left moves the cursor to 1 and leaves the marker behind the character, so the
        // selected text must be all of its bytes and nothing else.
        EXPECT_TRUE(host::moveCursorLeft(*field, true));
        EXPECT_EQ(host::selectedText(*field), character);

        // Deletions get fields of their own, because the selection left by the last move would
        // otherwise be what they delete.
        auto backspaced = editedField(text, after, after);
        EXPECT_TRUE(host::deleteLeft(*backspaced));
        EXPECT_EQ(backspaced->text(), "ab");
        auto deleted = editedField(text, 1, 1);
        EXPECT_TRUE(host::deleteRight(*deleted));
        EXPECT_EQ(deleted->text(), "ab");
        EXPECT_EQ(deleted->value(), host::Value(std::string("ab")));
    }
}

TEST(FieldEditingTest, TypingIntoTheMiddleOfACharacterTypesBeforeIt) {
    // The cursor set from outside between the two bytes of é: typing goes before the é and
    // the stored value stays valid UTF-8.
    auto field = editedField("\xC3\xA9", 1, 1);
    EXPECT_TRUE(host::insertText(*field, "x"));
    EXPECT_EQ(field->text(), "x\xC3\xA9");
    EXPECT_EQ(field->value().toText(), "x\xC3\xA9");
    // cursorPos counts code points, while cursorPosition counts bytes. The two agree here only
    // because the x before the cursor is a single byte.
    EXPECT_EQ(host::cursorPos(*field), 1) << "places count in code points";

    // The same result reached by moving: one step left from behind the é crosses both its bytes to
    // offset 0, and the x goes in front.
    auto typedAfterMoving = editedField("", 0, 0);
    host::insertText(*typedAfterMoving, "\xC3\xA9");
    host::moveCursorLeft(*typedAfterMoving);
    host::insertText(*typedAfterMoving, "x");
    EXPECT_EQ(typedAfterMoving->text(), "x\xC3\xA9");
}

// Text typed before a combining accent, or a line break before a "\n", makes one character of
// itself and what follows: the cursor goes after that character, and what is typed next comes
// after it.
TEST(FieldEditingTest, TypingThatJoinsTheNextCharacterLeavesTheCursorAfterIt) {
    struct Case {
        const char* what;
        std::string text;
        std::string typed;
        std::string expectedText;
    };
    // The expected text is split before the b because a hex escape takes in every hex digit after
    // it, and b is one.
    const Case cases[] = {
        {"a letter before a combining accent", "\xCC\x81", "a", "a\xCC\x81" "b"},
        {"a line break before a \\n", "\n", "\r", "\r\nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto field = editedField(c.text, 0, 0);
        ASSERT_TRUE(host::insertText(*field, c.typed));
        // Typing the "a" alone would put the cursor at 1, but that is inside the character it now
        // forms with the accent. The cursor has to be at 3, the end of the text in bytes.
        EXPECT_EQ(field->cursorPosition(), static_cast<std::int32_t>(field->text().size()));
        EXPECT_EQ(field->markerPosition(), field->cursorPosition());
        // Shows that the place is more than a number: from offset 1 the b would come between the
        // letter and its accent.
        ASSERT_TRUE(host::insertText(*field, "b"));
        EXPECT_EQ(field->text(), c.expectedText);
    }
}

// A deletion that brings together the parts of one character (a Hangul syllable's leading
// consonant and vowel) leaves the cursor after the character it made.
TEST(FieldEditingTest, DeletingThatJoinsCharactersLeavesTheCursorAfterThem) {
    const std::string consonant = "\xE1\x84\x80";  // U+1100, a leading consonant
    const std::string vowel = "\xE1\x85\xA1";      // U+1161, a vowel
    // Each part takes three bytes, so offset 4 is just behind the x. Removing the x would leave
    // the cursor at 3, between two parts that now form one character, so it moves on to 6.
    auto field = editedField(consonant + "x" + vowel, 4, 4);
    ASSERT_TRUE(host::deleteLeft(*field));
    EXPECT_EQ(field->text(), consonant + vowel);
    EXPECT_EQ(field->cursorPosition(), 6);
}

TEST(FieldEditingTest, TypedAndPastedTextIsCleanedOnTheWayIn) {
    struct Case {
        const char* what;
        bool memo;
        bool paste;
        std::string given;
        std::string expected;
    };
    // A lone byte that is not valid UTF-8 is kept as the character with that number, so C3 becomes
    // the two bytes of U+00C3. In pasted text "\r\n", "\n" and "\r" each count as one break, kept
    // as "\r" in a memo and turned into a blank in a one-line field. A tab becomes a blank, and
    // other control characters are dropped, which can leave nothing at all.
    const Case cases[] = {
        {"a broken byte typed", true, false, "\xC3", "\xC3\x83"},
        {"every line break pasted into a memo", true, true, "a\r\nb\nc\rd", "a\rb\rc\rd"},
        {"line breaks pasted into a one-line field", false, true, "12\r\n34\n", "12 34 "},
        {"tabs and control characters", true, true, "a\tb\x01" "c\x7F", "a bc"},
        {"nothing left to paste", true, true, "\x01", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto field = editedField("", 0, 0);
        // Set before the text goes in, as it decides what becomes of the line breaks.
        field->setMemo(c.memo);
        if (c.paste)
            host::pasteText(*field, c.given);
        else
            host::insertText(*field, c.given);
        EXPECT_EQ(field->text(), c.expected);
    }
}

TEST(FieldEditingTest, UndoAndRedoGoStepByStep) {
    auto field = editedField("", 0, 0);
    // Five separate calls that the history joins into two steps, "ab " and "cd": the blank belongs
    // to the word before it, and the next letter starts a new step.
    for (const char* typed : {"a", "b", " ", "c", "d"}) host::insertText(*field, typed);
    ASSERT_EQ(field->text(), "ab cd");
    EXPECT_TRUE(host::undoEdit(*field));
    EXPECT_EQ(field->text(), "ab ") << "a word is a step";
    EXPECT_TRUE(host::undoEdit(*field));
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(host::undoEdit(*field));
    EXPECT_TRUE(host::redoEdit(*field));
    EXPECT_TRUE(host::redoEdit(*field));
    EXPECT_EQ(field->text(), "ab cd");
    EXPECT_EQ(field->cursorPosition(), 5);
    EXPECT_FALSE(host::redoEdit(*field));

    // Backspaces in a row are one step; a move in between splits them.
    host::deleteLeft(*field);
    host::deleteLeft(*field);
    // The text is "ab " here with the cursor at 3. Moving to 2 closes the step, so the backspace
    // that takes the b starts another, and two undos are needed to get back to "ab cd".
    host::moveCursorLeft(*field);
    host::deleteLeft(*field);
    EXPECT_EQ(field->text(), "a ");
    EXPECT_TRUE(host::undoEdit(*field));
    EXPECT_EQ(field->text(), "ab ");
    EXPECT_TRUE(host::undoEdit(*field));
    EXPECT_EQ(field->text(), "ab cd");

    // A paste over a selection is one step, which undo takes back with the selection.
    field->setCursorPosition(0);
    field->setMarkerPosition(2);
    host::pasteText(*field, "XYZ");
    EXPECT_EQ(field->text(), "XYZ cd");
    // Typing after a paste does not join the paste's step, so the first undo below removes the "!"
    // and the second the paste.
    host::insertText(*field, "!");
    EXPECT_TRUE(host::undoEdit(*field));
    EXPECT_TRUE(host::undoEdit(*field));
    EXPECT_EQ(field->text(), "ab cd");
    EXPECT_EQ(field->selectionBegin(), 0u);
    EXPECT_EQ(field->selectionEnd(), 2u);
    EXPECT_TRUE(field->tableState.modified) << "an undo is an edit for the table too";
    EXPECT_EQ(field->value(), host::Value(std::string("ab cd")));

    // A new edit drops what could be redone; a value from outside drops the history.
    host::insertText(*field, "Q");
    EXPECT_FALSE(host::redoEdit(*field));
    field->assignText("another note");
    EXPECT_FALSE(host::undoEdit(*field));
}

// Between an undo and its redo the cursor may move and colours change: the undo after the
// redo gives back the text as it stood before the redo, cursor, marker and colours too.
TEST(FieldEditingTest, AnUndoAfterARedoGivesBackTheStateBeforeTheRedo) {
    auto field = editedField("ab", 2, 2);
    host::insertText(*field, "Z");
    ASSERT_TRUE(host::undoEdit(*field));
    ASSERT_EQ(field->text(), "ab");
    // Had the undo brought back what was stored when the Z was first typed, the cursor and marker
    // would both be at 2 and the red would be gone. Neither moving the cursor nor colouring the
    // selected "a" may drop the step waiting to be redone.
    field->setCursorPosition(0);
    field->setMarkerPosition(1);
    host::setTextColor(*field, red);
    // A copy, so the redo and undo that follow cannot change what is compared at the end. The name
    // hides the helper function runs within this test.
    const std::vector<ColorRun> runs = field->colorRuns();
    ASSERT_TRUE(host::redoEdit(*field));
    EXPECT_EQ(field->text(), "abZ");
    ASSERT_TRUE(host::undoEdit(*field));
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(field->cursorPosition(), 0);
    EXPECT_EQ(field->markerPosition(), 1);
    // Stops the test if the sizes differ, because the loop below indexes both lists by the size of
    // one.
    ASSERT_EQ(field->colorRuns().size(), runs.size());
    for (std::size_t index = 0; index < runs.size(); ++index) {
        EXPECT_EQ(field->colorRuns()[index].length, runs[index].length);
        EXPECT_EQ(field->colorRuns()[index].color, runs[index].color);
    }
}

// What undo gives back: the text, its colours and the cursor and marker.
struct TextState {
    std::string text;
    // Length and colour as pairs, which compare with ==, so whole lists of runs can be checked in
    // one assertion.
    std::vector<std::pair<std::size_t, host::Color>> runs;
    std::int32_t cursor;
    std::int32_t marker;
    bool operator==(const TextState&) const = default;
};

// Copies everything out of the object, so a state stays as it was while editing goes on.
TextState stateOf(const Object& field) {
    TextState state{field.text(), {}, field.cursorPosition(), field.markerPosition()};
    for (const ColorRun& run : field.colorRuns()) state.runs.emplace_back(run.length, run.color);
    return state;
}

// Edits of every kind at places all over a note, most of them steps of their own, some joining
// the step before (typing on, backspaces and deletes in a row, which grow a step backwards
// and forwards): undo takes each step back to the state before it, down to the note it began
// with, and redo brings every step back.
TEST(FieldEditingTest, UndoGoesBackThroughThousandsOfStepsToTheStartingText) {
    auto field = editedField("Über den Wolken\rmuss die Freiheit 😀 wohl grenzenlos sein", 0, 0);
    // Moving left with shift changes no text itself, but it builds up selections for the edits
    // after it to replace, delete or colour.
    const std::vector<std::function<void(Object&)>> edits = {
        [](Object& o) { host::insertText(o, "é"); },
        [](Object& o) { host::insertText(o, " "); },
        [](Object& o) { host::deleteLeft(o); },
        [](Object& o) { host::deleteRight(o); },
        [](Object& o) { host::deleteWordLeft(o); },
        [](Object& o) { host::pasteText(o, "two\nlines"); },
        [](Object& o) { host::setTextColor(o, red); },
        [](Object& o) { host::moveCursorLeft(o, true); },
    };
    // Entry n is the state after n undo steps, and entry 0 the note before any edit, so the list
    // stays one longer than the undo history.
    std::vector<TextState> states{stateOf(*field)};
    // A fixed seed repeats the same sequence of edits on every run, so a failing step number can
    // be reproduced.
    std::uint32_t seed = 7;
    // A linear congruential generator that relies on unsigned arithmetic wrapping at 32 bits. The
    // low bits of such a sequence repeat after short periods, so the result drops the lowest
    // eight; the small remainders taken from it below would show the pattern otherwise.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    for (int edit = 0; edit < 3000; ++edit) {
        // About one round in three jumps first, to a place between the start and seven code points
        // past the cursor. The 8 also keeps the divisor above zero when the cursor is at the
        // start, and setCursorPos takes a place past the end back to the end.
        if (next() % 3 == 0) host::setCursorPos(*field, static_cast<std::int32_t>(next() % (host::cursorPos(*field) + 8)));
        const std::size_t stepsBefore = field->editHistory().undo.size();
        edits[next() % edits.size()](*field);
        // The size of the history tells whether the edit began a step. If it did not, the newest
        // state is replaced, since that is where undoing the next step has to lead, colour changes
        // included.
        if (field->editHistory().undo.size() == stepsBefore + 1)
            states.push_back(stateOf(*field));
        else
            states.back() = stateOf(*field);  // joined the step before, or changed no text
    }
    // Without enough recorded steps the loop below would prove little, so the test first makes
    // sure that the sequence really produced them.
    ASSERT_GT(states.size(), 1000u);
    const TextState last = stateOf(*field);
    for (std::size_t step = states.size() - 1; step > 0; --step) {
        ASSERT_TRUE(host::undoEdit(*field)) << "step " << step;
        ASSERT_EQ(field->text(), states[step - 1].text) << "step " << step;
        // Cursor and marker are left out on purpose: a jump at the start of a round comes after
        // the previous state was recorded, so the place an undo returns to can differ from the
        // recorded one.
        ASSERT_EQ(stateOf(*field).runs, states[step - 1].runs) << "step " << step;
    }
    EXPECT_FALSE(host::undoEdit(*field));
    EXPECT_EQ(field->text(), states.front().text);
    // Redoes until redoEdit reports that nothing is left; the work is in the condition.
    while (host::redoEdit(*field)) {}
    EXPECT_EQ(field->text(), last.text);
    EXPECT_EQ(stateOf(*field).runs, last.runs);
}

// A history that would pass its bound lets its oldest steps go: the memory it holds stays
// near the bound however often a long text is pasted over, and the newest steps still undo.
TEST(FieldEditingTest, TheEditHistoryHoldsNoMoreThanItsBound) {
    // Written out here instead of being read from the history, so the test checks the limit
    // against a figure of its own.
    constexpr std::size_t bound = 16 * 1024 * 1024;
    auto field = editedField("", 0, 0);
    const std::string longText(1024 * 1024, 'x');
    for (int paste = 0; paste < 40; ++paste) {
        host::selectWholeText(*field);
        // Each paste replaces the whole text before it, so a step involves about a megabyte
        // removed and another put in, and forty of them go far past the bound. The number at the
        // end tells the texts apart: the last ends in 39, and one undo gives 38.
        host::pasteText(*field, longText + std::to_string(paste));
        // The allowance beyond the bound is about one step's worth, two long texts and a little
        // for bookkeeping.
        ASSERT_LE(field->editHistory().weight, bound + 2 * longText.size() + 4096) << "paste " << paste;
    }
    EXPECT_TRUE(host::undoEdit(*field));
    EXPECT_EQ(field->text(), longText + "38");
    EXPECT_TRUE(host::undoEdit(*field));
    EXPECT_EQ(field->text(), longText + "37");
    // Undoes as far as the history reaches. The field began empty, so a text that is still there
    // shows that the first step can no longer be undone.
    while (host::undoEdit(*field)) {}
    EXPECT_NE(field->text(), "") << "the oldest steps went";
    while (host::redoEdit(*field)) {}
    EXPECT_EQ(field->text(), longText + "39");
}

TEST(FieldEditingTest, AFieldShownOnlyHasNothingToUndo) {
    auto field = editedField("", 0, 0);
    host::insertText(*field, "a");
    // The history does hold a step at this point; undo is refused because it follows the same edit
    // mode rule as typing.
    field->setEditing(false);
    EXPECT_FALSE(host::undoEdit(*field));
    EXPECT_EQ(field->text(), "a");
}

}  // namespace

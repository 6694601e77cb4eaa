// Fields holding text of both directions: the arrow keys walk the caret places as the line
// shows them, Home and End go to where the line starts and ends as one reads it, and the
// selection's ground lies under the characters selected, wherever they show.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "host/render/CairoTextMeasure.h"
#include "host/render/FormRenderer.h"
#include "host/render/Palette.h"
#include "host/runtime/input/FieldEditing.h"
#include "host/runtime/input/FieldScrolling.h"
#include "host/runtime/objects/TextView.h"
#include "host/runtime/text/UnicodeText.h"
#include "render/PixelChecks.h"

namespace host::render {
namespace {

using testing::countPixels;
using testing::FormInCode;

const Font fieldFont{"Liberation Sans", 10, Black, false};
const std::string hebrew = "\xD7\x90\xD7\x91\xD7\x92";         // אבג
const std::string otherHebrew = "\xD7\x93\xD7\x94";            // דה

struct Direction {
    const char* name;
    std::string text;
    bool rightToLeft;  // the paragraph's direction
};

void PrintTo(const Direction& direction, std::ostream* out) { *out << direction.name; }

class MixedDirectionField : public ::testing::TestWithParam<Direction> {
protected:
    MixedDirectionField() : code_(4500, 900) {
        field_ = &code_.add<FieldObject>({150, 150, 3600, 360});
        field_->setFont(fieldFont);
        field_->setEditing(true);
        field_->assignText(GetParam().text);
        code_.form().setFocus(field_);
    }

    double caretX() const {
        const TextView view(*field_, measure_);
        return view.caretX({static_cast<std::size_t>(field_->cursorPosition()), false});
    }
    // The caret's x after each press of an arrow, until the key finds no room.
    std::vector<double> walk(bool right) {
        std::vector<double> places{caretX()};
        while (right ? moveCursorRight(*field_, measure_) : moveCursorLeft(*field_, measure_)) {
            places.push_back(caretX());
            if (places.size() > 100) break;
        }
        return places;
    }
    std::size_t characterCount() const { return characterStarts(field_->text()).size() - 1; }

    FormInCode code_;
    FieldObject* field_ = nullptr;
    const CairoTextMeasure measure_;
};

INSTANTIATE_TEST_SUITE_P(
    Paragraphs, MixedDirectionField,
    ::testing::Values(Direction{"LeftToRightWithAHebrewWord", "ab " + hebrew + " cd", false},
                      Direction{"RightToLeftWithALatinWord", hebrew + " ab " + otherHebrew, true},
                      Direction{"LeftToRightWithHebrewAtTheEnd", "ab " + hebrew, false}),
    [](const ::testing::TestParamInfo<Direction>& info) { return std::string(info.param.name); });

TEST_P(MixedDirectionField, HomeAndEndGoToTheEndsWhereTheLineStartsAndEndsAsOneReadsIt) {
    const bool rightToLeft = GetParam().rightToLeft;
    moveCursorToLineBegin(*field_, measure_);
    const double start = caretX();
    moveCursorToLineEnd(*field_, measure_);
    const double end = caretX();
    EXPECT_EQ(start > end, rightToLeft) << "start " << start << ", end " << end;
    // Nothing of the line stands beyond them.
    const TextView view(*field_, measure_);
    for (const TextLayout::Stop& stop : view.layout().stops(0)) {
        EXPECT_GE(view.box().x + stop.x, std::min(start, end) - 1e-6);
        EXPECT_LE(view.box().x + stop.x, std::max(start, end) + 1e-6);
    }
}

TEST_P(MixedDirectionField, TheArrowsWalkEveryCaretPlaceAsTheLineShowsThem) {
    // From the left end: each Right press moves the caret to the right, through every place.
    field_->placeCursorAndMarker(0);
    GetParam().rightToLeft ? moveCursorToLineEnd(*field_, measure_) : moveCursorToLineBegin(*field_, measure_);
    const std::vector<double> rightwards = walk(true);
    ASSERT_EQ(rightwards.size(), characterCount() + 1) << "every caret place once";
    for (std::size_t press = 1; press < rightwards.size(); ++press) EXPECT_GT(rightwards[press], rightwards[press - 1]) << press;
    // And Left walks them back.
    std::vector<double> leftwards = walk(false);
    std::reverse(leftwards.begin(), leftwards.end());
    EXPECT_EQ(leftwards, rightwards);
}

TEST_P(MixedDirectionField, APressPutsTheCaretAtThePlaceUnderThePointer) {
    const TextView view(*field_, measure_);
    const double middle = view.lineTop(0) + view.layout().pitch() / 2.0;
    for (const TextLayout::Stop& stop : view.layout().stops(0)) {
        placeCursorAt(*field_, measure_, view.box().x + stop.x + 0.4, middle);
        EXPECT_NEAR(caretX(), view.box().x + stop.x, 1e-6) << "at " << stop.position;
    }
}

TEST_P(MixedDirectionField, TheSelectionLiesUnderTheCharactersMarkedWhereverTheyShow) {
    field_->placeCursorAndMarker(0);
    GetParam().rightToLeft ? moveCursorToLineEnd(*field_, measure_) : moveCursorToLineBegin(*field_, measure_);
    for (int press = 0; press < 4; ++press) moveCursorRight(*field_, measure_, true);
    ASSERT_TRUE(field_->hasSelection());
    const std::size_t begin = field_->selectionBegin();
    const std::size_t end = field_->selectionEnd();

    const Frame frame = renderForm(code_.form(), 1);
    const TextView view(*field_, measure_);
    const double top = view.lineTop(0);
    const int pitch = view.layout().pitch();
    auto isSelectionGround = [](std::uint32_t pixel) { return (pixel & 0xFFFFFF) == palette::selectionBackground; };
    auto isTextGround = [](std::uint32_t pixel) { return (pixel & 0xFFFFFF) == palette::editBackground; };
    const std::vector<TextLayout::Stop> stops = view.layout().stops(0);
    for (std::size_t index = 0; index + 1 < stops.size(); ++index) {
        // The inside of each character's cell, a pixel in from its edges.
        const TextLayout::Stop& stop = stops[index];
        const int left = static_cast<int>(std::ceil(view.box().x + std::min(stop.left, stop.right))) + 1;
        const int right = static_cast<int>(std::floor(view.box().x + std::max(stop.left, stop.right))) - 1;
        if (right <= left) continue;
        const PixelRect cell{left, static_cast<int>(top), right - left, pitch};
        const bool selected = stop.position >= begin && stop.position < end;
        if (selected) {
            EXPECT_GT(countPixels(frame, cell, isSelectionGround), cell.width * cell.height / 2) << "at " << stop.position;
        } else {
            EXPECT_EQ(countPixels(frame, cell, isSelectionGround), 0) << "at " << stop.position;
            EXPECT_GT(countPixels(frame, cell, isTextGround), 0) << "at " << stop.position;
        }
    }
}

}  // namespace
}  // namespace host::render

namespace host::render {
namespace {

TEST(RightToLeftNote, WrapsIntoLinesThatStartAtTheRightWithTheirBlanksHangingLeft) {
    FormInCode code(3000, 1800);
    FieldObject& note = code.add<FieldObject>({150, 150, 1800, 1200});
    note.setFont(fieldFont);
    note.setMemo(true);
    note.setEditing(true);
    std::string text;
    for (int word = 0; word < 12; ++word) text += hebrew + " " + otherHebrew + " ";
    note.assignText(text);
    const CairoTextMeasure measure;
    const TextView view(note, measure);
    const TextLayout& layout = view.layout();
    ASSERT_GT(layout.lineCount(), 2u);
    for (std::size_t line = 0; line + 1 < layout.lineCount(); ++line) {
        SCOPED_TRACE(line);
        const std::vector<TextLayout::Stop> stops = layout.stops(line);
        // The line's first letter stands rightmost, at the box's right edge.
        const TextLayout::Stop& first = stops.front();
        EXPECT_NEAR(first.right, view.box().width, 1.0);
        for (const TextLayout::Stop& stop : stops) EXPECT_LE(stop.right, first.right + 1e-6);
        // The blank it wraps after hangs past its left end, not into its letters.
        const TextLayout::Stop& blank = stops[stops.size() - 2];
        EXPECT_EQ(note.text().substr(blank.position, 1), " ");
        for (std::size_t at = 0; at + 2 < stops.size(); ++at) EXPECT_GE(std::min(stops[at].left, stops[at].right), blank.right - 1e-6);
    }
    // Drawn so: every row's ink reaches the right of the box.
    const Frame frame = renderForm(code.form(), 1);
    for (std::size_t line = 0; line < layout.lineCount(); ++line) {
        const int top = static_cast<int>(view.lineTop(line));
        const PixelRect rightEnd{view.box().right() - 8, top, 8, layout.pitch()};
        EXPECT_GT(countPixels(frame, rightEnd, testing::isDark), 0) << "row " << line;
    }
}

// A one-line field whose text runs right to left and is wider than the field scrolls to keep
// the caret in view as a left-to-right one does, the other way: it starts at the right, and
// the caret going on to the text's end (its left) takes the text to the right with it.
TEST(RightToLeftOneLineField, ScrollsToKeepTheCaretInView) {
    FormInCode code(4500, 900);
    FieldObject& field = code.add<FieldObject>({150, 150, 1800, 360});
    field.setFont(fieldFont);
    field.setEditing(true);
    std::string text;
    for (int word = 0; word < 10; ++word) text += hebrew + " " + otherHebrew + " ";
    field.assignText(text);
    code.form().setFocus(&field);
    const CairoTextMeasure measure;
    const auto caretShows = [&] {
        const TextView view(field, measure);
        const double x = view.caretX({static_cast<std::size_t>(field.cursorPosition()), false});
        // The caret is drawn a pixel wide, held inside the box.
        return x >= view.box().x && x <= view.box().right() + 1;
    };
    ASSERT_LT(TextView(field, measure).layout().line(0).left, 0) << "wider than the field";
    moveCursorToBegin(field);
    revealCursor(field, measure);
    EXPECT_EQ(field.field().firstCharacter, 0u);
    EXPECT_TRUE(caretShows());
    EXPECT_NEAR(TextView(field, measure).caretX({0, false}), TextView(field, measure).box().right(), 1.0)
        << "the text starts at the right";

    moveCursorToEnd(field);
    revealCursor(field, measure);
    EXPECT_GT(field.field().firstCharacter, 0u);
    EXPECT_TRUE(caretShows()) << "at the end";
    // The text's end stands at the left of the box, within a letter of its edge (the text
    // scrolls by whole characters), not past it.
    const TextView atEnd(field, measure);
    const double endX = atEnd.caretX({field.text().size(), false});
    EXPECT_GE(endX, atEnd.box().x);
    EXPECT_LT(endX, atEnd.box().x + 8);

    // Typed at the end and walked back to the start, the caret stays in view at every step.
    for (const char* letter : {"\xD7\x95", "\xD7\x96", " "}) {
        insertText(field, letter);
        revealCursor(field, measure);
        EXPECT_TRUE(caretShows()) << "typed";
    }
    while (moveCursorRight(field, measure)) {
        revealCursor(field, measure);
        EXPECT_TRUE(caretShows()) << "at " << field.cursorPosition();
    }
    EXPECT_EQ(field.cursorPosition(), 0);
    EXPECT_EQ(field.field().firstCharacter, 0u);
}

// A note of paragraphs of both directions: the arrows move through each paragraph as it
// shows, whatever the paragraphs around it hold, and across each line break into the next
// paragraph's reading start or the previous one's reading end.
TEST(MixedDirectionNote, EachParagraphTakesTheArrowsAsItRuns) {
    FormInCode code(4500, 1800);
    FieldObject& note = code.add<FieldObject>({150, 150, 3600, 1200});
    note.setFont(fieldFont);
    note.setMemo(true);
    note.setEditing(true);
    const std::string text = "ab\r" + hebrew + "\rcd";  // the Hebrew paragraph is bytes 3 to 9
    note.assignText(text);
    code.form().setFocus(&note);
    const CairoTextMeasure measure;
    struct Press {
        const char* name;
        std::int32_t from;
        bool right;
        std::int32_t to;
    };
    const std::vector<Press> presses{
        {"Right at the end of a left-to-right paragraph", 2, true, 3},
        {"Left at the start of a left-to-right paragraph", 10, false, 9},
        {"Right inside a left-to-right paragraph", 0, true, 1},
        {"Left at the Hebrew paragraph's reading start, its right end", 3, false, 5},
        {"Right at the Hebrew paragraph's reading end, its left end", 9, true, 7},
        {"Right inside the Hebrew paragraph", 7, true, 5},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.name);
        note.placeCursorAndMarker(press.from);
        note.setCursorAtLineEnd(false);
        EXPECT_TRUE(press.right ? moveCursorRight(note, measure) : moveCursorLeft(note, measure));
        EXPECT_EQ(note.cursorPosition(), press.to);
    }
}

}  // namespace
}  // namespace host::render

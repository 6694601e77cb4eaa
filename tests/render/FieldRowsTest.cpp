// A field whose text changed is drawn again in the rows that changed, not whole: what the
// painter reports for a key in a long note is the row the key changed, and its frame is still
// the one a full drawing gives.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/render/CairoTextMeasure.h"
#include "host/render/FormPainter.h"
#include "host/render/FormRenderer.h"
#include "host/runtime/input/FieldEditing.h"
#include "host/runtime/objects/BoxObject.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/objects/TextView.h"
#include "render/PixelChecks.h"

namespace host::render {
namespace {

using testing::countDifferences;
using testing::FormInCode;
using testing::framePixelsOf;

PixelRect unionOf(const std::vector<PixelRect>& areas) {
    PixelRect all;
    for (const PixelRect& area : areas) all = all.united(area);
    return all;
}

struct Change {
    const char* name;
    std::function<void(Object&)> make;
    bool whole;                      // the whole field is drawn again
    std::vector<int> untouchedLines;  // else: lines of the note (from 1) not drawn again
};

void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

// Puts the cursor at the start of a line of the note ("line 1" ... "line 30").
void toLine(Object& note, int line) {
    const auto at = static_cast<std::int32_t>(note.text().find("line " + std::to_string(line) + "\r"));
    note.placeCursorAndMarker(at);
    note.markChanged();
}

// Makes the field a note of thirty lines ("line 1" ... "line 30") open for editing, with the
// focus and its cursor at the start of a line.
void makeThirtyLineNote(FormInCode& code, FieldObject& note, int cursorLine) {
    note.setFont(Font{"Liberation Sans", 8, Black, false});
    note.setMemo(true);
    note.setEditing(true);
    std::string text;
    for (int line = 1; line <= 30; ++line) text += "line " + std::to_string(line) + "\r";
    note.assignText(text);
    code.form().setFocus(&note);
    toLine(note, cursorLine);
}

class FieldRows : public ::testing::TestWithParam<std::tuple<Change, int>> {};

INSTANTIATE_TEST_SUITE_P(
    Changes, FieldRows,
    ::testing::Combine(
        ::testing::Values(Change{"ALetterTyped", [](Object& note) { insertText(note, "x"); }, false, {1, 2, 4, 10, 20}},
                          Change{"ALetterDeleted", [](Object& note) { deleteRight(note); }, false, {1, 2, 4, 10, 20}},
                          Change{"AWordSelectedOnItsRow", [](Object& note) { note.setCursorPosition(note.cursorPosition() + 4); note.markChanged(); },
                                 false, {1, 2, 4, 10}},
                          Change{"TheCursorToAnotherRow", [](Object& note) { toLine(note, 6); }, false, {1, 2, 4, 7, 10}},
                          // Glyphs of a fallback font may reach into the rows beside.
                          Change{"AChineseLetterTyped", [](Object& note) { insertText(note, "\xE4\xB8\xAD"); }, false, {1, 5, 10}},
                          Change{"TheNoteScrolled", [](Object& note) { olva::test::objectAs<FieldObject>(note).setFirstLine(1); }, true, {}},
                          Change{"TheFontChanged", [](Object& note) {
                              Font font = note.font();
                              font.size = 10;
                              note.setFont(font);
                          }, true, {}}),
        ::testing::Values(1, 2)),
    [](const ::testing::TestParamInfo<std::tuple<Change, int>>& info) {
        return std::string(std::get<0>(info.param).name) + "AtScale" + std::to_string(std::get<1>(info.param));
    });

TEST_P(FieldRows, OnlyTheRowsThatChangedAreDrawnAgain) {
    const auto& [change, scale] = GetParam();
    FormInCode code(4500, 3000);
    FieldObject& note = code.add<FieldObject>({150, 150, 3000, 2400});
    makeThirtyLineNote(code, note, 3);
    FormPainter painter(scale);
    painter.paint(code.form());
    const Frame before = painter.frame();

    change.make(note);
    const std::vector<PixelRect> areas = painter.paint(code.form());
    ASSERT_FALSE(areas.empty());
    const PixelRect drawn = unionOf(areas);
    const PixelRect field = framePixelsOf(note, scale);
    if (change.whole) {
        // Every row of the field is drawn again; what reaches the page is trimmed to the
        // pixels that differ, so the areas cover at least every pixel of the field that changed.
        const Frame after = renderForm(code.form(), scale);
        PixelRect changedPixels{};
        for (int y = field.y; y < field.y + field.height; ++y)
            for (int x = field.x; x < field.x + field.width; ++x)
                if (before.pixel(x, y) != after.pixel(x, y)) changedPixels = changedPixels.united({x, y, 1, 1});
        ASSERT_FALSE(changedPixels.isEmpty());
        EXPECT_GT(changedPixels.height, field.height / 2) << "the change reaches over the field's rows";
        EXPECT_EQ(drawn.intersection(changedPixels), changedPixels) << "every changed pixel of the field";
    } else {
        EXPECT_EQ(field.intersection(drawn), drawn);
        const CairoTextMeasure measure;
        const TextView view(note, measure);
        const int pitch = view.layout().pitch() * scale;
        for (int line : change.untouchedLines) {
            // The middle of the line's row, clear of what the glyphs beside may reach.
            const int top = static_cast<int>(view.lineTop(static_cast<std::size_t>(line - 1))) * scale;
            const PixelRect middle{field.x, top + 4 * scale, field.width, pitch - 8 * scale};
            for (const PixelRect& area : areas) EXPECT_FALSE(area.intersects(middle)) << "line " << line;
        }
    }
    const Frame full = renderForm(code.form(), scale);
    EXPECT_EQ(countDifferences(painter.frame(), full, full.bounds()), 0) << "the frame a full drawing gives";
}

}  // namespace
}  // namespace host::render

namespace host::render {
namespace {

// A row of a note drawn again over what lies below the note and under what lies above it: what
// lies below shows only where the row's area leaves the note's ground, what lies above always.
struct Neighbour {
    const char* what;
    Rect rect;            // twips on the page
    bool aboveTheNote;    // added after the note, drawn over it
    Color fillAfterKey;   // the box's fill as the key is typed
};

TEST(FieldRowsBeside, ARowDrawnAgainOverAndUnderOtherObjectsIsWhatAFullDrawingGives) {
    const Neighbour neighbours[] = {
        // Beside the note and under its left edge, at the height of the typed row: the box's
        // area and the row's join into one that reaches past the note's ground.
        {"a box below the note changing with the key", {60, 300, 300, 300}, false, 0x2050A0u},
        {"a box above the note, over the typed row", {1200, 300, 600, 300}, true, 0xC02020u},
        {"a box above the note, unchanged", {1200, 300, 600, 300}, true, 0xE0E0E0u},
    };
    for (const Neighbour& neighbour : neighbours) {
        for (int scale : {1, 2}) {
            SCOPED_TRACE(std::string(neighbour.what) + " at scale " + std::to_string(scale));
            FormInCode code(4500, 3000);
            BoxObject* box = nullptr;
            if (!neighbour.aboveTheNote) box = &code.add<BoxObject>(neighbour.rect);
            FieldObject& note = code.add<FieldObject>({150, 150, 3000, 2400});
            if (neighbour.aboveTheNote) box = &code.add<BoxObject>(neighbour.rect);
            box->setBox({true, 0xE0E0E0u});
            makeThirtyLineNote(code, note, 2);
            FormPainter painter(scale);
            painter.paint(code.form());

            insertText(note, "typed ");
            box->setBox({true, neighbour.fillAfterKey});
            painter.paint(code.form());
            const Frame full = renderForm(code.form(), scale);
            EXPECT_EQ(countDifferences(painter.frame(), full, full.bounds()), 0) << "the frame a full drawing gives";
        }
    }
}

}  // namespace
}  // namespace host::render

// Text editing takes whatever a person types or pastes, in any order. Each input is read as a
// field's start (its size, edit mode, memo) followed by a sequence of edits, undos, cursor
// moves, pointer places, placements and scrolls; after every step the field must still be
// whole: its text valid UTF-8, the cursor and the marker inside it at character starts (never
// within an accented letter, an emoji sequence or "\r\n"), the colour runs covering it exactly,
// and an edited field's value its text. A move keeps the marker when it extends the selection
// and drops the selection when it does not; a redo gives back exactly what an undo took back.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "host/runtime/input/FieldEditing.h"
#include "host/runtime/input/FieldScrolling.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/text/TextMeasure.h"
#include "host/runtime/text/UnicodeText.h"

namespace {

using host::ColorRun;
using host::FieldObject;
using host::Object;
using olva::fuzz::ByteReader;
using olva::fuzz::require;

// The longest text typed or pasted in one step.
constexpr std::size_t longestTyping = 16;

std::string_view typed(ByteReader& input) { return input.text(input.byte() % (longestTyping + 1)); }
// A place on the page, in pixels, near the field and far from it.
double pagePixels(ByteReader& input) { return input.number() / 16.0; }

// What undo and redo restore: the text, its colours and the places of the cursor and marker.
struct TextSnapshot {
    std::string text;
    std::vector<ColorRun> colorRuns;
    std::int32_t cursorPosition = 0;
    std::int32_t markerPosition = 0;
};

TextSnapshot snapshotOf(const Object& field) {
    return {field.text(), field.colorRuns(), field.cursorPosition(), field.markerPosition()};
}

bool operator==(const TextSnapshot& one, const TextSnapshot& other) {
    const auto sameRun = [](const ColorRun& run, const ColorRun& otherRun) {
        return run.length == otherRun.length && run.color == otherRun.color;
    };
    return one.text == other.text &&
           std::equal(one.colorRuns.begin(), one.colorRuns.end(), other.colorRuns.begin(), other.colorRuns.end(), sameRun) &&
           one.cursorPosition == other.cursorPosition && one.markerPosition == other.markerPosition;
}

// An undo (or a redo) and its reverse: the reverse restores the text, its colours and its
// places as they were, and the step once more gives what it gave the first time.
void historyStep(Object& field, bool (*step)(Object&), bool (*reverse)(Object&)) {
    const TextSnapshot before = snapshotOf(field);
    if (!step(field)) return;
    const TextSnapshot after = snapshotOf(field);
    require(reverse(field) && snapshotOf(field) == before, "undo and redo restore the text they took away");
    require(step(field) && snapshotOf(field) == after, "undo and redo repeat alike");
}

// A cursor move: extending it keeps the marker where it was; otherwise the selection is gone.
template <typename Move>
void move(Object& field, bool extend, Move&& moveCursor) {
    const std::int32_t marker = field.markerPosition();
    moveCursor();
    if (extend)
        require(field.markerPosition() == marker, "a move that extends the selection keeps the marker");
    else
        require(field.cursorPosition() == field.markerPosition(), "a move that does not extend drops the selection");
}

void step(FieldObject& field, const host::TextMeasure& measure, ByteReader& input) {
    const std::uint8_t code = input.byte();
    const bool extend = (code & 0x80) != 0;
    const auto moved = [&](bool (*moveCursor)(Object&, bool)) { move(field, extend, [&] { moveCursor(field, extend); }); };
    const auto movedOnLayout = [&](bool (*moveCursor)(Object&, const host::TextMeasure&, bool)) {
        move(field, extend, [&] { moveCursor(field, measure, extend); });
    };
    switch (code % 40) {
    case 0: host::insertText(field, typed(input)); return;
    case 1: host::insertText(field, "\r"); return;
    case 2: host::pasteText(field, typed(input)); return;
    case 3: host::deleteLeft(field); return;
    case 4: host::deleteRight(field); return;
    case 5: host::deleteWordLeft(field); return;
    case 6: host::deleteWordRight(field); return;
    case 7: host::selectedText(field); return;
    case 8: host::deleteSelection(field); return;
    case 9: historyStep(field, host::undoEdit, host::redoEdit); return;
    case 10: historyStep(field, host::redoEdit, host::undoEdit); return;
    case 11: host::endEditHistory(field); return;
    case 12: moved(host::moveCursorLeft); return;
    case 13: moved(host::moveCursorRight); return;
    case 14: moved(host::moveWordLeft); return;
    case 15: moved(host::moveWordRight); return;
    case 16: moved(host::moveCursorToBegin); return;
    case 17: moved(host::moveCursorToEnd); return;
    case 18: movedOnLayout(host::moveCursorUp); return;
    case 19: movedOnLayout(host::moveCursorDown); return;
    case 20: movedOnLayout(host::moveCursorToLineBegin); return;
    case 21: movedOnLayout(host::moveCursorToLineEnd); return;
    case 22: movedOnLayout(host::moveCursorPageUp); return;
    case 23: movedOnLayout(host::moveCursorPageDown); return;
    case 24: {
        const double x = pagePixels(input);
        const double y = pagePixels(input);
        move(field, extend, [&] { host::placeCursorAt(field, measure, x, y, extend); });
        return;
    }
    case 25: {
        const double x = pagePixels(input);
        host::selectWordAt(field, measure, x, pagePixels(input));
        return;
    }
    case 26: host::setCursorLine(field, input.number()); return;
    case 27: host::setCursorColumn(field, input.number()); return;
    case 28: host::setCursorPos(field, input.number()); return;
    case 29: host::setMarkerPos(field, input.number()); return;
    case 30: host::selectWholeText(field); return;
    case 31: host::setTextColor(field, static_cast<host::Color>(input.number()) & 0xFFFFFF); return;
    case 32: host::assignFieldValue(field, host::Value(std::string(typed(input)))); return;
    case 33: host::enterMemoView(field); return;
    case 34: host::leaveMemoView(field); return;
    case 35: host::scrollByLines(field, measure, input.number()); return;
    case 36: host::scrollToLine(field, measure, input.number()); return;
    case 37: host::pressScrollBar(field, measure, static_cast<host::ScrollBarPart>(input.byte() % 6)); return;
    case 38: {
        const double y = pagePixels(input);
        host::dragScrollThumb(field, measure, y, pagePixels(input));
        return;
    }
    default:
        host::revealCursor(field, measure);
        require(host::lineCount(field) >= 1 && host::cursorLine(field) >= 1 && host::cursorColumn(field) >= 0 &&
                    host::cursorPos(field) >= 0 && host::markerPos(field) >= 0,
                "the cursor's line, column and places count from the start");
        host::lineStart(field, input.number());
        host::lineLength(field, input.number());
        return;
    }
}

bool isCharacterStart(std::string_view text, std::int32_t offset) {
    return offset >= 0 && host::isCharacterStart(text, static_cast<std::size_t>(offset));
}

void requireWhole(const FieldObject& field) {
    const std::string_view text = field.text();
    require(host::isValidUtf8(text), "the text is valid UTF-8");
    require(isCharacterStart(text, field.cursorPosition()) && isCharacterStart(text, field.markerPosition()),
            "the cursor and the marker stand inside the text at character starts");
    std::size_t covered = 0;
    for (const host::ColorRun& run : field.colorRuns()) covered += run.length;
    require(covered == text.size(), "the colour runs cover the text exactly");
    if (field.tableState.modified) require(field.value().toText() == field.text(), "an edited field's value is its text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::shared_ptr<const host::TextMeasure> measure = host::evenTextMeasure();
    ByteReader input(data, size);
    const std::uint8_t start = input.byte();
    auto field = host::makeObjectOf<FieldObject>("#fuzzed");
    field->setEditing((start & 1) != 0);
    field->setMemo((start & 2) != 0);
    // From a sliver to a wide memo, in twips.
    field->setRect(host::Rect{0, 0, 15 + (start >> 2) * 120, 15 + (start >> 5) * 600});
    while (!input.empty()) {
        step(*field, *measure, input);
        requireWhole(*field);
    }
    return 0;
}

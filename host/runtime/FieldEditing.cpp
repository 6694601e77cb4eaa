/*
 * Edits an object's text in place and keeps four things in step with it: the cursor, the marker,
 * the colour runs and, for a field, its value. Public operations that start from the current
 * cursor first call clampPlaces, then go one of two ways. Typing and deleting end in replaceRange,
 * which changes text and runs together and collapses the selection; cursor moves end in
 * placeCursor, which decides whether the marker follows. Lines are not stored: line numbers,
 * starts and lengths are found by searching the text for breaks on each call.
 */
#include "host/runtime/FieldEditing.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "host/runtime/Object.h"

namespace host {

namespace {

constexpr char lineBreak = '\r';

std::int32_t textLength(const Object& object) { return static_cast<std::int32_t>(object.text.size()); }

std::int32_t clampToText(const Object& object, std::int32_t position) {
    return std::clamp(position, 0, textLength(object));
}

// The cursor and marker may have been set from outside; every operation starts from places
// inside the text.
void clampPlaces(Object& object) {
    object.cursorPosition = clampToText(object, object.cursorPosition);
    object.markerPosition = clampToText(object, object.markerPosition);
}

// Moves the cursor; without extend the marker follows and the selection is gone.
bool placeCursor(Object& object, std::int32_t position, bool extend) {
    position = clampToText(object, position);
    // This must be worked out before the places are overwritten. Dropping a selection counts as a
    // change even if the cursor stays: with the cursor at 4 and the marker at 2, going to 4
    // without extend returns true.
    const bool moved = position != object.cursorPosition || (!extend && object.hasSelection());
    object.cursorPosition = position;
    if (!extend) object.markerPosition = position;
    if (moved) object.markChanged();
    return moved;
}

// Colour runs: the runs cover the text exactly; neighbouring runs of one colour are merged so
// that the runs stay few and comparable.
void mergeRuns(std::vector<ColorRun>& runs) {
    std::vector<ColorRun> merged;
    for (const ColorRun& run : runs) {
        // Empty runs go first so that their neighbours can meet: red 2, blue 0, red 3 becomes red
        // 5.
        if (run.length == 0) continue;
        if (!merged.empty() && merged.back().color == run.color)
            merged.back().length += run.length;
        else
            merged.push_back(run);
    }
    runs = std::move(merged);
}

// The runs are kept consistent with texts assigned directly (text set without assignText).
void coverText(Object& object) {
    std::size_t covered = 0;
    for (const ColorRun& run : object.colorRuns) covered += run.length;
    // Characters without a run are taken to be at the end and get the font colour.
    if (covered < object.text.size())
        object.colorRuns.push_back({object.text.size() - covered, object.font.color});
    // Surplus is cut from the end, over several runs if need be: runs of 4 and 9 on a text of 3
    // characters lose the whole second run, then 1 from the first.
    while (covered > object.text.size() && !object.colorRuns.empty()) {
        ColorRun& last = object.colorRuns.back();
        const std::size_t excess = std::min(last.length, covered - object.text.size());
        last.length -= excess;
        covered -= excess;
        if (last.length == 0) object.colorRuns.pop_back();
    }
}

// Takes the range [begin, end) out of the runs, in positions from before the deletion. With red 3
// and blue 4, erasing [2, 5) leaves red 2 and blue 2.
void eraseRuns(std::vector<ColorRun>& runs, std::size_t begin, std::size_t end) {
    std::size_t start = 0;
    for (ColorRun& run : runs) {
        const std::size_t runEnd = start + run.length;
        // The sizes are unsigned, so the ends are compared before subtracting; a run outside the
        // range would otherwise wrap to a huge overlap.
        const std::size_t overlap = std::min(runEnd, end) > std::max(start, begin) ? std::min(runEnd, end) - std::max(start, begin) : 0;
        // The next start comes from the old length, so it has to be taken before the run shrinks.
        start = runEnd;
        run.length -= overlap;
    }
    mergeRuns(runs);
}

// Splits the run that holds the place and puts the new one between the halves: blue 3 inserted at
// 2 into red 5 gives red 2, blue 3, red 3.
void insertRun(std::vector<ColorRun>& runs, std::size_t at, std::size_t length, Color color) {
    std::size_t start = 0;
    for (std::size_t index = 0; index < runs.size(); ++index) {
        const std::size_t runEnd = start + runs[index].length;
        // A place on the border of two runs falls to the earlier one; its second half is then
        // empty and mergeRuns drops it.
        if (at <= runEnd) {
            const ColorRun before{at - start, runs[index].color};
            const ColorRun after{runEnd - at, runs[index].color};
            runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(index));
            runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(index), {before, {length, color}, after});
            mergeRuns(runs);
            return;
        }
        start = runEnd;
    }
    // Reached when there are no runs yet or the place lies past the last one.
    runs.push_back({length, color});
    mergeRuns(runs);
}

// Typed characters continue the colour they are typed into; a replaced selection passes its
// first character's colour on.
Color colorForInsertion(const Object& object, std::size_t begin, std::size_t end) {
    if (object.text.empty()) return object.font.color;
    if (begin < end || begin == 0) return object.colorAt(begin);
    return object.colorAt(begin - 1);
}

// A field's value is its text once the user has edited it; the table binding writes it back.
void noteEdit(Object& object) {
    if (object.is(classes::field)) {
        object.field.value = Value(object.text);
        object.field.modified = true;
    }
    object.markChanged();
}

// The one path by which typing and deleting change a text. The range must lie inside the text with
// begin <= end. Replacing [2, 5) with three characters leaves cursor and marker at 5.
void replaceRange(Object& object, std::size_t begin, std::size_t end, std::string_view replacement) {
    // The runs must fit the old text before a colour is read from them or a range is cut out.
    coverText(object);
    // The colour is chosen while the replaced characters are still there to give it.
    const Color color = colorForInsertion(object, begin, end);
    object.text.replace(begin, end - begin, replacement);
    // Erasing comes before inserting, so that begin and end still refer to the old positions.
    eraseRuns(object.colorRuns, begin, end);
    if (!replacement.empty()) insertRun(object.colorRuns, begin, replacement.size(), color);
    object.cursorPosition = static_cast<std::int32_t>(begin + replacement.size());
    object.markerPosition = object.cursorPosition;
    noteEdit(object);
}

bool deleteSelection(Object& object) {
    if (!object.hasSelection()) return false;
    replaceRange(object, object.selectionBegin(), object.selectionEnd(), {});
    return true;
}

std::int32_t lineOfPosition(const Object& object, std::int32_t position) {
    const auto end = object.text.begin() + clampToText(object, position);
    return 1 + static_cast<std::int32_t>(std::count(object.text.begin(), end, lineBreak));
}

std::int32_t positionAt(const Object& object, std::int32_t line, std::int32_t column) {
    line = std::clamp(line, 1, lineCount(object));
    return lineStart(object, line) + std::clamp(column, 0, lineLength(object, line));
}

}  // namespace

bool acceptsTyping(const Object& object) {
    if (object.is(classes::text)) return true;
    return object.is(classes::field) && object.field.editing;
}

bool insertText(Object& object, std::string_view typed) {
    if (!acceptsTyping(object)) return false;
    clampPlaces(object);
    // With nothing selected both ends are the cursor and this is a plain insertion; an empty text
    // typed over a selection deletes it.
    replaceRange(object, object.selectionBegin(), object.selectionEnd(), typed);
    return true;
}

bool deleteLeft(Object& object) {
    if (!acceptsTyping(object)) return false;
    clampPlaces(object);
    // The selection is tried before the test for the text's start, so it can be deleted even with
    // the cursor at 0.
    if (deleteSelection(object)) return true;
    if (object.cursorPosition == 0) return false;
    const auto at = static_cast<std::size_t>(object.cursorPosition);
    replaceRange(object, at - 1, at, {});
    return true;
}

bool deleteRight(Object& object) {
    if (!acceptsTyping(object)) return false;
    clampPlaces(object);
    // As in deleteLeft, a selection goes first, even with the cursor at the end of the text.
    if (deleteSelection(object)) return true;
    if (object.cursorPosition == textLength(object)) return false;
    const auto at = static_cast<std::size_t>(object.cursorPosition);
    replaceRange(object, at, at + 1, {});
    return true;
}

bool moveCursorLeft(Object& object, bool extend) {
    clampPlaces(object);
    // The move only collapses the selection and takes no further step: from cursor 5 and marker 2
    // it goes to 2, not 4.
    if (!extend && object.hasSelection()) return placeCursor(object, static_cast<std::int32_t>(object.selectionBegin()), false);
    if (object.cursorPosition == 0) return false;
    return placeCursor(object, object.cursorPosition - 1, extend);
}

bool moveCursorRight(Object& object, bool extend) {
    clampPlaces(object);
    if (!extend && object.hasSelection()) return placeCursor(object, static_cast<std::int32_t>(object.selectionEnd()), false);
    if (object.cursorPosition == textLength(object)) return false;
    return placeCursor(object, object.cursorPosition + 1, extend);
}

bool moveCursorUp(Object& object, bool extend) {
    clampPlaces(object);
    const std::int32_t line = cursorLine(object);
    if (line == 1) return false;
    // The column is read from the cursor on each move and not remembered: from column 8 over a
    // line of 3 characters, the next move goes on from column 3.
    return placeCursor(object, positionAt(object, line - 1, cursorColumn(object)), extend);
}

bool moveCursorDown(Object& object, bool extend) {
    clampPlaces(object);
    const std::int32_t line = cursorLine(object);
    if (line == lineCount(object)) return false;
    return placeCursor(object, positionAt(object, line + 1, cursorColumn(object)), extend);
}

bool moveCursorToBegin(Object& object, bool extend) {
    clampPlaces(object);
    return placeCursor(object, 0, extend);
}

bool moveCursorToEnd(Object& object, bool extend) {
    clampPlaces(object);
    return placeCursor(object, textLength(object), extend);
}

bool moveCursorToLineBegin(Object& object, bool extend) {
    clampPlaces(object);
    return placeCursor(object, lineStart(object, cursorLine(object)), extend);
}

bool moveCursorToLineEnd(Object& object, bool extend) {
    clampPlaces(object);
    const std::int32_t line = cursorLine(object);
    return placeCursor(object, lineStart(object, line) + lineLength(object, line), extend);
}

std::int32_t lineCount(const Object& object) {
    // A text that ends in a break has an empty last line: "ab\r" counts 2.
    return 1 + static_cast<std::int32_t>(std::count(object.text.begin(), object.text.end(), lineBreak));
}

std::int32_t cursorLine(const Object& object) { return lineOfPosition(object, object.cursorPosition); }

std::int32_t cursorColumn(const Object& object) {
    // Clamped here as well, since callers may ask without a clampPlaces before it.
    return clampToText(object, object.cursorPosition) - lineStart(object, cursorLine(object));
}

void setCursorLine(Object& object, std::int32_t line) {
    clampPlaces(object);
    placeCursor(object, positionAt(object, line, cursorColumn(object)), false);
}

void setCursorColumn(Object& object, std::int32_t column) {
    clampPlaces(object);
    placeCursor(object, positionAt(object, cursorLine(object), column), false);
}

void setCursorPos(Object& object, std::int32_t position) {
    clampPlaces(object);
    placeCursor(object, position, false);
}

void setMarkerPos(Object& object, std::int32_t position) {
    clampPlaces(object);
    const std::int32_t marker = clampToText(object, position);
    // An unchanged marker is not reported as a change.
    if (marker == object.markerPosition) return;
    object.markerPosition = marker;
    object.markChanged();
}

void selectWholeText(Object& object) {
    object.markerPosition = 0;
    object.cursorPosition = textLength(object);
    object.markChanged();
}

void setTextColor(Object& object, Color color) {
    clampPlaces(object);
    // Texts assigned directly may have left the runs too short or too long, so they are fitted
    // before a range is recoloured.
    coverText(object);
    if (object.hasSelection()) {
        object.colorRange(object.selectionBegin(), object.selectionEnd(), color);
        return;
    }
    object.font.color = color;
    // One run replaces all earlier colours. On an empty text its length is 0, and the next edit
    // drops it in mergeRuns.
    object.colorRuns.assign(1, ColorRun{object.text.size(), color});
    object.markChanged();
}

void assignFieldValue(Object& field, const Value& value) {
    field.cursorPosition = 0;
    field.markerPosition = 0;
    field.assignText(value.toText());
    // The value itself is kept and not just its text, so a number given to the field stays a
    // number until someone types.
    field.field.value = value;
    // Only a bound field is marked here, whereas noteEdit marks any field that is typed into.
    if (field.field.binding.isBound()) field.field.modified = true;
}

bool enterMemoView(Object& field) {
    if (!field.is(classes::field) || !field.field.editing) return false;
    field.field.memoView = true;
    field.field.completeDisplay = true;
    field.markChanged();
    return true;
}

void leaveMemoView(Object& field) {
    // A field that is not open is left untouched, so a repeated call reports no change.
    if (!field.field.memoView) return;
    field.field.memoView = false;
    field.markChanged();
}

std::int32_t lineStart(const Object& object, std::int32_t line) {
    std::int32_t start = 0;
    for (std::int32_t current = 1; current < line; ++current) {
        const std::size_t lineEnd = object.text.find(lineBreak, static_cast<std::size_t>(start));
        if (lineEnd == std::string::npos) break;
        start = static_cast<std::int32_t>(lineEnd) + 1;
    }
    return start;
}

std::int32_t lineLength(const Object& object, std::int32_t line) {
    const std::int32_t start = lineStart(object, line);
    // After a final break the start equals the text's size; the search then finds nothing and the
    // length is 0.
    const std::size_t lineEnd = object.text.find(lineBreak, static_cast<std::size_t>(start));
    const std::size_t end = lineEnd == std::string::npos ? object.text.size() : lineEnd;
    return static_cast<std::int32_t>(end) - start;
}

}  // namespace host

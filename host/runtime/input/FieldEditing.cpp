#include "host/runtime/input/FieldEditing.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/input/FieldEditing.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "host/runtime/input/FieldScrolling.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/text/TextDirection.h"
#include "host/runtime/objects/TextView.h"
#include "host/runtime/text/UnicodeText.h"
#include "host/runtime/text/ValidText.h"

namespace host {

namespace {

constexpr char lineBreak = '\r';
// What the edit history of one text may hold (the steps' bytes, TextChange::weight); past
// it the oldest steps go. Steps hold only what they changed, so this is some hundred thousand
// typed words, or a long note pasted over a few dozen times.
constexpr std::size_t historyBound = 16 * 1024 * 1024;

std::size_t textLength(const Object& object) { return object.text().size(); }

std::size_t clampToText(const Object& object, std::int64_t position) {
    return static_cast<std::size_t>(std::clamp<std::int64_t>(position, 0, static_cast<std::int64_t>(textLength(object))));
}

std::size_t cursorOf(const Object& object) { return clampToText(object, object.cursorPosition()); }
Caret caretOf(const Object& object) { return {cursorOf(object), object.cursorAtLineEnd()}; }

// The text may have changed under the cursor and marker since they were set; every operation
// starts from places at character starts inside the text.
void clampPlaces(Object& object) {
    object.setCursorPosition(object.cursorPosition());
    object.setMarkerPosition(object.markerPosition());
}

// Moves the cursor; without extend the marker follows and the selection is gone. A move ends
// the open step of the edit history and, unless keepGoal, forgets the x that Up and Down keep.
bool placeCursor(Object& object, Caret caret, bool extend, bool keepGoal = false) {
    const auto position = static_cast<std::int32_t>(characterStartAtOrBefore(object.text(), clampToText(object, static_cast<std::int64_t>(caret.position))));
    const bool moved = position != object.cursorPosition() || caret.atLineEnd != object.cursorAtLineEnd() ||
                       (!extend && object.hasSelection());
    object.setCursorPosition(position);
    object.setCursorAtLineEnd(caret.atLineEnd);
    if (!extend) object.setMarkerPosition(position);
    if (!keepGoal) object.setCursorGoalX(std::nullopt);
    object.editHistory().openStep = EditHistory::Step::none;
    object.setCursorToReveal(true);
    if (moved) object.markChanged();
    return moved;
}

bool placeCursor(Object& object, std::size_t position, bool extend) { return placeCursor(object, Caret{position, false}, extend); }

// A move that finds no room to go (a word left at the start, up on the first line...) still
// drops the selection when it does not extend it, as every move does; false when there was none.
bool stayDroppingSelection(Object& object, bool extend) {
    return !extend && object.hasSelection() && placeCursor(object, caretOf(object), false);
}

// A field's value is its text once the user has edited it; the table binding writes it back.
void noteEdit(Object& object) {
    if (FieldObject* field = object.as<FieldObject>()) {
        field->takeShownTextAsValue();
        field->tableState.modified = true;
    }
    object.setCursorAtLineEnd(false);
    object.setCursorGoalX(std::nullopt);
    object.setCursorToReveal(true);
    object.markChanged();
}

std::size_t characterStartAtOrAfter(std::string_view text, std::size_t offset) {
    return isCharacterStart(text, offset) ? offset : nextCharacter(text, offset);
}

void recordChange(Object& object, std::size_t begin, std::size_t end, std::string_view replacement);

void replaceRange(Object& object, std::size_t begin, std::size_t end, std::string_view replacement) {
    recordChange(object, begin, end, replacement);
    object.replaceText(begin, end - begin, replacement);
    // The text put in may join the character after it ("e" before a combining accent, "\r"
    // before "\n"), and a deletion the characters on either side: the cursor then goes after
    // the joined character, so that it stays at a character start and the next character typed
    // comes after the ones typed before it.
    object.setCursorPosition(static_cast<std::int32_t>(characterStartAtOrAfter(object.text(), begin + replacement.size())));
    object.setMarkerPosition(object.cursorPosition());
    noteEdit(object);
}

// Undo.

void addWeight(EditHistory& history, const TextChange& change) { history.weight += change.weight(); }
void takeWeight(EditHistory& history, const TextChange& change) {
    history.weight -= std::min(history.weight, change.weight());
}

// Drops the oldest steps until the history is within its bound; the newest step stays.
void keepWithinBound(EditHistory& history) {
    while (history.weight > historyBound && !history.redo.empty()) {
        takeWeight(history, history.redo.front());
        history.redo.erase(history.redo.begin());
    }
    std::size_t dropped = 0;
    std::size_t weight = history.weight;
    while (weight > historyBound && dropped + 1 < history.undo.size()) weight -= history.undo[dropped++].weight();
    if (dropped == 0) return;
    history.undo.erase(history.undo.begin(), history.undo.begin() + static_cast<std::ptrdiff_t>(dropped));
    history.weight = weight;
}

// The edit of [begin, end) to replacement, about to be made, joins the open step: the step's
// range grows to cover it, taking the bytes it did not yet cover from the text as it stands
// (which the step has not changed there), and what the step put in takes the edit.
void recordChange(Object& object, std::size_t begin, std::size_t end, std::string_view replacement) {
    EditHistory& history = object.editHistory();
    if (history.undo.empty()) return;
    TextChange& change = history.undo.back();
    takeWeight(history, change);
    if (!change.recorded) {
        change.begin = begin;
        change.recorded = true;
    }
    if (begin < change.begin) {
        const std::string_view before = std::string_view(object.text()).substr(begin, change.begin - begin);
        change.removed.insert(0, before);
        change.inserted.insert(0, before);
        change.begin = begin;
    }
    const std::size_t changedEnd = change.begin + change.inserted.size();
    if (end > changedEnd) {
        const std::string_view after = std::string_view(object.text()).substr(changedEnd, end - changedEnd);
        change.removed.append(after);
        change.inserted.append(after);
    }
    change.inserted.replace(begin - change.begin, end - begin, replacement);
    addWeight(history, change);
    keepWithinBound(history);
}

// Takes a step back (undo) or forward again (redo): the step's range goes from what it holds
// now to what it held on the other side, with the colour runs and places of that side.
// False, changing nothing, when the text no longer holds what the step left there.
bool applyChange(Object& object, const TextChange& change, bool back) {
    const std::string& from = back ? change.inserted : change.removed;
    const std::string& to = back ? change.removed : change.inserted;
    if (change.recorded) {
        if (std::string_view(object.text()).substr(std::min(change.begin, object.text().size()), from.size()) != from)
            return false;
        object.replaceText(change.begin, from.size(), to);
    }
    object.restoreColorRuns(back ? change.runsBefore : change.runsAfter);
    object.setCursorPosition(back ? change.cursorBefore : change.cursorAfter);
    object.setMarkerPosition(back ? change.markerBefore : change.markerAfter);
    noteEdit(object);
    return true;
}

// Opens a step of the history for an edit of the given kind, unless it joins the open one.
void beginStep(Object& object, EditHistory::Step step, bool startsWord = false) {
    EditHistory& history = object.editHistory();
    const bool joins = step != EditHistory::Step::other && history.openStep == step && !history.undo.empty() &&
                       !(step == EditHistory::Step::typing && startsWord && history.typedBlank);
    for (const TextChange& undone : history.redo) takeWeight(history, undone);
    history.redo.clear();
    if (!joins) {
        TextChange change;
        change.runsBefore = object.colorRuns();
        change.cursorBefore = object.cursorPosition();
        change.markerBefore = object.markerPosition();
        addWeight(history, change);
        history.undo.push_back(std::move(change));
    }
    history.openStep = step == EditHistory::Step::other ? EditHistory::Step::none : step;
}

bool isBlankText(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == lineBreak; });
}

// Text from outside as the text takes it: valid UTF-8 without control characters; line breaks
// as "\r" where the object holds lines, as blanks where it does not.
std::string cleanInput(std::string_view input, bool keepsLines) {
    const std::string valid = validUtf8(input);
    std::string clean;
    clean.reserve(valid.size());
    for (std::size_t index = 0; index < valid.size(); ++index) {
        const char c = valid[index];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && index + 1 < valid.size() && valid[index + 1] == '\n') ++index;
            clean.push_back(keepsLines ? lineBreak : ' ');
        } else if (c == '\t') {
            clean.push_back(' ');
        } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            clean.push_back(c);
        }
    }
    return clean;
}

bool holdsLines(const Object& object) {
    const FieldObject* field = object.as<FieldObject>();
    return field == nullptr || field->field().memo;
}

bool replaceSelectionWith(Object& object, std::string_view replacement, EditHistory::Step step, bool startsWord) {
    if (replacement.empty() && !object.hasSelection()) return false;
    beginStep(object, object.hasSelection() ? EditHistory::Step::other : step, startsWord);
    replaceRange(object, object.selectionBegin(), object.selectionEnd(), replacement);
    return true;
}

// Deletes the selection, or else [begin, end) around the cursor, as one step of its kind.
bool deleteRangeOrSelection(Object& object, std::size_t begin, std::size_t end, EditHistory::Step step) {
    if (!acceptsTyping(object)) return false;
    clampPlaces(object);
    if (object.hasSelection()) return deleteSelection(object);
    if (begin >= end) return false;
    beginStep(object, step);
    replaceRange(object, begin, end, {});
    return true;
}

// Lines as "\r" breaks them.

std::int32_t lineOfPosition(const Object& object, std::size_t position) {
    const auto end = object.text().begin() + static_cast<std::ptrdiff_t>(clampToText(object, static_cast<std::int64_t>(position)));
    return 1 + static_cast<std::int32_t>(std::count(object.text().begin(), end, lineBreak));
}

std::string_view lineText(const Object& object, std::int32_t line) {
    return std::string_view(object.text()).substr(static_cast<std::size_t>(lineStart(object, line)),
                                                static_cast<std::size_t>(lineLength(object, line)));
}

// Lines as they show.

bool moveByLines(Object& object, const TextMeasure& measure, std::int64_t lines, bool extend) {
    clampPlaces(object);
    const TextView view(object, measure);
    const TextLayout& layout = view.layout();
    const Caret caret = caretOf(object);
    const std::size_t line = layout.lineOf(caret);
    const auto target = static_cast<std::size_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(line) + lines, 0,
                                                                           static_cast<std::int64_t>(layout.lineCount()) - 1));
    if (target == line) return false;
    const double goal = object.cursorGoalX().value_or(layout.xOf(caret));
    placeCursor(object, layout.caretOnLine(target, goal), extend, true);
    object.setCursorGoalX(goal);
    return true;
}

bool moveByPage(Object& object, const TextMeasure& measure, int direction, bool extend) {
    const int page = TextView(object, measure).visibleLines();
    const bool moved = moveByLines(object, measure, static_cast<std::int64_t>(direction) * page, extend);
    if (moved) {
        scrollByLines(object, measure, direction * page);
        return true;
    }
    // On the first or the last page already: to the start or the end of the text.
    return direction < 0 ? placeCursor(object, 0, extend) : placeCursor(object, textLength(object), extend);
}

}  // namespace

bool acceptsTyping(const Object& object) {
    if (object.is(ObjectClass::text)) return true;
    const FieldObject* field = object.as<FieldObject>();
    return field != nullptr && field->field().editing && !field->field().lockedByAnother;
}

bool insertText(Object& object, std::string_view typed) {
    if (!acceptsTyping(object)) return false;
    clampPlaces(object);
    // A typed line break is Enter in a memo, or an action a method raised: it stays one.
    const std::string clean = cleanInput(typed, true);
    if (clean.empty()) return false;
    const bool blank = isBlankText(clean);
    if (!replaceSelectionWith(object, clean, EditHistory::Step::typing, !blank)) return false;
    object.editHistory().typedBlank = blank;
    return true;
}

bool pasteText(Object& object, std::string_view pasted) {
    if (!acceptsTyping(object)) return false;
    clampPlaces(object);
    return replaceSelectionWith(object, cleanInput(pasted, holdsLines(object)), EditHistory::Step::other, false);
}

bool deleteLeft(Object& object) {
    clampPlaces(object);
    const std::size_t cursor = cursorOf(object);
    return deleteRangeOrSelection(object, previousCharacter(object.text(), cursor), cursor, EditHistory::Step::deletingLeft);
}

bool deleteRight(Object& object) {
    clampPlaces(object);
    const std::size_t cursor = cursorOf(object);
    return deleteRangeOrSelection(object, cursor, nextCharacter(object.text(), cursor), EditHistory::Step::deletingRight);
}

bool deleteWordLeft(Object& object) {
    clampPlaces(object);
    const std::size_t cursor = cursorOf(object);
    return deleteRangeOrSelection(object, previousWordStart(object.text(), cursor), cursor, EditHistory::Step::other);
}

bool deleteWordRight(Object& object) {
    clampPlaces(object);
    const std::size_t cursor = cursorOf(object);
    return deleteRangeOrSelection(object, cursor, nextWordStart(object.text(), cursor), EditHistory::Step::other);
}

std::string selectedText(const Object& object) {
    const std::size_t begin = object.selectionBegin();
    const std::size_t end = object.selectionEnd();
    return begin < end ? object.text().substr(begin, end - begin) : std::string();
}

bool deleteSelection(Object& object) {
    if (!acceptsTyping(object)) return false;
    clampPlaces(object);
    if (!object.hasSelection()) return false;
    beginStep(object, EditHistory::Step::other);
    replaceRange(object, object.selectionBegin(), object.selectionEnd(), {});
    return true;
}

bool undoEdit(Object& object) {
    EditHistory& history = object.editHistory();
    if (!acceptsTyping(object) || history.undo.empty()) return false;
    TextChange change = std::move(history.undo.back());
    history.undo.pop_back();
    takeWeight(history, change);
    // The text stands as the step left it (later steps are undone, and a move changes no text).
    change.runsAfter = object.colorRuns();
    change.cursorAfter = object.cursorPosition();
    change.markerAfter = object.markerPosition();
    history.openStep = EditHistory::Step::none;
    if (!applyChange(object, change, true)) {
        endEditHistory(object);
        return false;
    }
    addWeight(history, change);
    history.redo.push_back(std::move(change));
    keepWithinBound(history);
    return true;
}

bool redoEdit(Object& object) {
    EditHistory& history = object.editHistory();
    if (!acceptsTyping(object) || history.redo.empty()) return false;
    TextChange change = std::move(history.redo.back());
    history.redo.pop_back();
    takeWeight(history, change);
    // An undo takes the text back to how it stands now, with the cursor and colours as they
    // are now (they may have moved since the step was undone).
    change.runsBefore = object.colorRuns();
    change.cursorBefore = object.cursorPosition();
    change.markerBefore = object.markerPosition();
    addWeight(history, change);
    history.openStep = EditHistory::Step::none;
    if (!applyChange(object, change, false)) {
        endEditHistory(object);
        return false;
    }
    history.undo.push_back(std::move(change));
    return true;
}

// Emptied in place: a new deque allocates even when empty, and the focus moves on every click.
void endEditHistory(Object& object) {
    EditHistory& history = object.editHistory();
    history.undo.clear();
    history.redo.clear();
    history.openStep = EditHistory::Step::none;
    history.typedBlank = false;
    history.weight = 0;
}

bool moveCursorLeft(Object& object, bool extend) {
    clampPlaces(object);
    if (!extend && object.hasSelection()) return placeCursor(object, object.selectionBegin(), false);
    const std::size_t cursor = cursorOf(object);
    if (cursor == 0) return false;
    return placeCursor(object, previousCharacter(object.text(), cursor), extend);
}

bool moveCursorRight(Object& object, bool extend) {
    clampPlaces(object);
    if (!extend && object.hasSelection()) return placeCursor(object, object.selectionEnd(), false);
    const std::size_t cursor = cursorOf(object);
    if (cursor == textLength(object)) return false;
    return placeCursor(object, nextCharacter(object.text(), cursor), extend);
}

namespace {

// One caret place left (step -1) or right (+1) as the text shows.
bool moveCursorVisually(Object& object, const TextMeasure& measure, int step, bool extend) {
    clampPlaces(object);
    const TextView view(object, measure);
    const TextLayout& layout = view.layout();
    if (!extend && object.hasSelection()) {
        // The selection's end on that side as it shows.
        const Caret begin{object.selectionBegin(), false};
        const Caret end{object.selectionEnd(), false};
        const bool beginIsLeft = layout.xOf(begin) <= layout.xOf(end);
        return placeCursor(object, (step < 0) == beginIsLeft ? begin : end, false);
    }
    const Caret caret = caretOf(object);
    if (std::optional<Caret> beside = layout.caretBeside(caret, step)) return placeCursor(object, *beside, extend);
    const std::size_t line = layout.lineOf(caret);
    const bool onward = (step > 0) != layout.line(line).rightToLeft;
    if (onward) {
        if (line + 1 >= layout.lineCount()) return false;
        return placeCursor(object, layout.lineStartCaret(line + 1), extend);
    }
    if (line == 0) return false;
    return placeCursor(object, layout.lineEndCaret(line - 1), extend);
}

}  // namespace

namespace {

// The paragraphs that hold the cursor and the marker. An arrow key moves along the text as a
// left-to-right line shows it unless these hold right-to-left text: across a line break the
// visual move and the move in text order land in the same place, so the rest of a long note
// need not be read.
std::string_view paragraphsAtCursor(const Object& object) {
    const std::string_view text = object.text();
    const std::size_t begin = std::min(object.selectionBegin(), text.size());
    const std::size_t end = std::min(object.selectionEnd(), text.size());
    const std::size_t breakBefore = text.substr(0, begin).find_last_of("\r\n");
    const std::size_t first = breakBefore == std::string_view::npos ? 0 : breakBefore + 1;
    const std::size_t last = std::min(text.find_first_of("\r\n", end), text.size());
    return text.substr(first, last - first);
}

}  // namespace

bool moveCursorLeft(Object& object, const TextMeasure& measure, bool extend) {
    clampPlaces(object);
    if (!holdsRightToLeft(paragraphsAtCursor(object))) return moveCursorLeft(object, extend);
    return moveCursorVisually(object, measure, -1, extend);
}

bool moveCursorRight(Object& object, const TextMeasure& measure, bool extend) {
    clampPlaces(object);
    if (!holdsRightToLeft(paragraphsAtCursor(object))) return moveCursorRight(object, extend);
    return moveCursorVisually(object, measure, +1, extend);
}

bool moveWordLeft(Object& object, bool extend) {
    clampPlaces(object);
    const std::size_t cursor = cursorOf(object);
    if (cursor == 0) return stayDroppingSelection(object, extend);
    return placeCursor(object, previousWordStart(object.text(), cursor), extend);
}

bool moveWordRight(Object& object, bool extend) {
    clampPlaces(object);
    const std::size_t cursor = cursorOf(object);
    if (cursor == textLength(object)) return stayDroppingSelection(object, extend);
    return placeCursor(object, nextWordStart(object.text(), cursor), extend);
}

bool moveCursorToBegin(Object& object, bool extend) {
    clampPlaces(object);
    return placeCursor(object, 0, extend);
}

bool moveCursorToEnd(Object& object, bool extend) {
    clampPlaces(object);
    return placeCursor(object, textLength(object), extend);
}

bool moveCursorUp(Object& object, const TextMeasure& measure, bool extend) {
    return moveByLines(object, measure, -1, extend) || stayDroppingSelection(object, extend);
}

bool moveCursorDown(Object& object, const TextMeasure& measure, bool extend) {
    return moveByLines(object, measure, +1, extend) || stayDroppingSelection(object, extend);
}

bool moveCursorToLineBegin(Object& object, const TextMeasure& measure, bool extend) {
    clampPlaces(object);
    const TextView view(object, measure);
    return placeCursor(object, view.layout().lineStartCaret(view.layout().lineOf(caretOf(object))), extend);
}

bool moveCursorToLineEnd(Object& object, const TextMeasure& measure, bool extend) {
    clampPlaces(object);
    const TextView view(object, measure);
    return placeCursor(object, view.layout().lineEndCaret(view.layout().lineOf(caretOf(object))), extend);
}

bool moveCursorPageUp(Object& object, const TextMeasure& measure, bool extend) { return moveByPage(object, measure, -1, extend); }

bool moveCursorPageDown(Object& object, const TextMeasure& measure, bool extend) {
    return moveByPage(object, measure, +1, extend);
}

void placeCursorAt(Object& object, const TextMeasure& measure, double pageX, double pageY, bool extend) {
    clampPlaces(object);
    placeCursor(object, TextView(object, measure).caretAt(pageX, pageY), extend);
}

void selectWordAt(Object& object, const TextMeasure& measure, double pageX, double pageY) {
    clampPlaces(object);
    const TextView view(object, measure);
    const std::size_t character = view.characterAt(pageX, pageY);
    const TextRange word = wordAround(object.text(), character);
    placeCursor(object, word.begin, false);
    placeCursor(object, word.end, true);
}

std::int32_t lineCount(const Object& object) {
    return 1 + static_cast<std::int32_t>(std::count(object.text().begin(), object.text().end(), lineBreak));
}

std::int32_t cursorLine(const Object& object) { return lineOfPosition(object, cursorOf(object)); }

std::int32_t cursorColumn(const Object& object) {
    const std::int32_t line = cursorLine(object);
    const auto start = static_cast<std::size_t>(lineStart(object, line));
    return codePointCount(std::string_view(object.text()).substr(start, cursorOf(object) - start));
}

std::int32_t cursorPos(const Object& object) { return codePointCount(std::string_view(object.text()).substr(0, cursorOf(object))); }

std::int32_t markerPos(const Object& object) {
    return codePointCount(std::string_view(object.text()).substr(0, clampToText(object, object.markerPosition())));
}

void setCursorLine(Object& object, std::int32_t line) {
    clampPlaces(object);
    const std::int32_t column = cursorColumn(object);
    line = std::clamp(line, 1, lineCount(object));
    const auto start = static_cast<std::size_t>(lineStart(object, line));
    placeCursor(object, start + offsetAfterCodePoints(lineText(object, line), column), false);
}

void setCursorColumn(Object& object, std::int32_t column) {
    clampPlaces(object);
    const std::int32_t line = cursorLine(object);
    const auto start = static_cast<std::size_t>(lineStart(object, line));
    placeCursor(object, start + offsetAfterCodePoints(lineText(object, line), column), false);
}

void setCursorPos(Object& object, std::int32_t position) {
    clampPlaces(object);
    placeCursor(object, offsetAfterCodePoints(object.text(), position), false);
}

void setMarkerPos(Object& object, std::int32_t position) {
    clampPlaces(object);
    const auto marker = static_cast<std::int32_t>(characterStartAtOrBefore(object.text(), offsetAfterCodePoints(object.text(), position)));
    if (marker == object.markerPosition()) return;
    object.setMarkerPosition(marker);
    object.editHistory().openStep = EditHistory::Step::none;
    object.markChanged();
}

void selectWholeText(Object& object) {
    placeCursor(object, 0, false);
    placeCursor(object, textLength(object), true);
    object.markChanged();
}

void setTextColor(Object& object, Color color) {
    clampPlaces(object);
    if (object.hasSelection()) {
        object.colorRange(object.selectionBegin(), object.selectionEnd(), color);
        return;
    }
    object.colorWholeText(color);
}

void assignFieldValue(FieldObject& field, const Value& value) {
    field.setCursorPosition(0);
    field.setMarkerPosition(0);
    field.showValue(value);
    if (field.tableState.binding.isBound()) field.tableState.modified = true;
}

bool enterMemoView(Object& object) {
    FieldObject* field = object.as<FieldObject>();
    if (field == nullptr || !field->field().editing) return false;
    field->setMemoView(true);
    field->setCompleteDisplay(true);
    field->markChanged();
    return true;
}

void leaveMemoView(Object& object) {
    FieldObject* field = object.as<FieldObject>();
    if (field == nullptr || !field->field().memoView) return;
    field->setMemoView(false);
}

std::int32_t lineStart(const Object& object, std::int32_t line) {
    std::int32_t start = 0;
    for (std::int32_t current = 1; current < line; ++current) {
        const std::size_t lineEnd = object.text().find(lineBreak, static_cast<std::size_t>(start));
        if (lineEnd == std::string::npos) break;
        start = static_cast<std::int32_t>(lineEnd) + 1;
    }
    return start;
}

std::int32_t lineLength(const Object& object, std::int32_t line) {
    const std::int32_t start = lineStart(object, line);
    const std::size_t lineEnd = object.text().find(lineBreak, static_cast<std::size_t>(start));
    const std::size_t end = lineEnd == std::string::npos ? object.text().size() : lineEnd;
    return static_cast<std::int32_t>(end) - start;
}

}  // namespace host

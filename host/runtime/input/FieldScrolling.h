#pragma once
// Scrolling a text in its field: the cursor kept in view, the mouse wheel and a memo's
// scroll bar. A memo scrolls by whole lines as they show (FieldData::firstLine, the first line
// in view), never past its last line at the bottom; a one-line field scrolls sideways by
// whole characters (FieldData::firstCharacter, the first character in view) while its text is
// wider than the field: from the left, or from the right where its line runs right to left.
// Each change marks the field for drawing.

#include <cstdint>
#include <memory>

#include "host/runtime/text/TextMeasure.h"
#include "host/runtime/objects/TextView.h"

namespace host {

class Object;

// Scrolls the field as little as needed to show the cursor, and back where text that shrank
// left room; done for the focus field before a form is shown (Object::cursorToReveal).
void revealCursor(Object& field, const TextMeasure& measure);

// Where nothing shows a frame, a reveal can wait until something reads the scroll: the text
// and the cursor are kept as they stand (Object::WaitingReveals), and settling lays each one
// out in turn and scrolls as the reveal would have then, so that the scroll comes out as if
// every reveal had been made at once. A text given anew scrolls from its start whatever
// waited, so what waited for it is never laid out. Everything that reads or sets a field's
// scroll settles it first; so does a reveal made at once.
void keepRevealWaiting(Object& field, std::shared_ptr<const TextMeasure> measure);
void settleWaitingReveals(Object& field);

// A memo by lines (positive towards the end), or to a first line; false when it was already
// as far as it goes.
bool scrollByLines(Object& field, const TextMeasure& measure, std::int64_t lines);
bool scrollToLine(Object& field, const TextMeasure& measure, std::int64_t firstLine);

// The parts of a memo's scroll bar a press can land on.
enum class ScrollBarPart { none, upArrow, downArrow, trackAbove, trackBelow, thumb };
ScrollBarPart scrollBarPartAt(const TextView& view, double pageX, double pageY);
// A press on a part: an arrow scrolls a line, the track a page; the thumb is dragged.
bool pressScrollBar(Object& field, const TextMeasure& measure, ScrollBarPart part);
// The thumb follows the pointer at pageY, held grip form pixels below its top.
bool dragScrollThumb(Object& field, const TextMeasure& measure, double pageY, double grip);

}  // namespace host

#pragma once
// Text editing of fields and text objects: typing, deleting, cursor moves and selection.
//
// A text is a run of characters in which "\r" breaks a line. The cursor (cursorPosition) and
// the marker (markerPosition) are counts of characters before them; the selection lies
// between the two and is empty when they coincide. Every operation here keeps the colour
// runs covering the text exactly: typed characters take the colour of the character before
// them (of the one after them at the start of a text, the font colour in an empty text), text
// typed over a selection the colour of its first character; deleted characters take their
// runs with them.
//
// Editing a field also changes its value (the value is the edited text) and marks the edit
// as not yet written to its table (FieldData::modified); the table binding writes it later.
// A field whose FieldData::editing is false takes no typing and no deletion; cursor moves
// work on every text.
//
// The moves take "extend": true keeps the marker where it is and so selects from it to the
// new cursor place (Shift with an arrow key); false drops any selection (a move left or right
// then goes to the selection's near end). A move returns false when the cursor could not go
// that way (up on the first line, right at the end...), so that the caller can give the key
// its meaning outside the text (a row move in a table frame). The moves are named apart from
// the actions that run them (moveLeft, moveEnd... in Constants.h).

#include <cstdint>
#include <string_view>

#include "host/api/Constants.h"
#include "host/api/Value.h"

namespace host {

class Object;

// Whether typing and deleting change the object: text objects always, fields while editing.
bool acceptsTyping(const Object& object);

// Typed text at the cursor, replacing the selection when there is one. False when the object
// takes no typing.
bool insertText(Object& object, std::string_view typed);
// Backspace: the selection, or else the character before the cursor.
bool deleteLeft(Object& object);
// Delete: the selection, or else the character after the cursor.
bool deleteRight(Object& object);

// One character left or right; a line break counts as one character.
bool moveCursorLeft(Object& object, bool extend = false);
bool moveCursorRight(Object& object, bool extend = false);
// The same column of the line above or below, or that line's end when it is shorter. On the
// first line up, on the last line down, leave the cursor where it is.
bool moveCursorUp(Object& object, bool extend = false);
bool moveCursorDown(Object& object, bool extend = false);
// The start or end of the whole text.
bool moveCursorToBegin(Object& object, bool extend = false);
bool moveCursorToEnd(Object& object, bool extend = false);
// The start or end of the cursor's line.
bool moveCursorToLineBegin(Object& object, bool extend = false);
bool moveCursorToLineEnd(Object& object, bool extend = false);

// Cursor arithmetic on the lines of the text.
std::int32_t lineCount(const Object& object);      // 1 for an empty text
std::int32_t cursorLine(const Object& object);     // from 1
std::int32_t cursorColumn(const Object& object);   // characters before the cursor on its line
// Places the cursor (and the marker with it, dropping the selection). Values out of range are
// clamped: a line past the last is the last line, a column past the line's end is its end.
void setCursorLine(Object& object, std::int32_t line);
void setCursorColumn(Object& object, std::int32_t column);
void setCursorPos(Object& object, std::int32_t position);
// Selects from the cursor to position (clamped to the text).
void setMarkerPos(Object& object, std::int32_t position);
// Selects the whole text, the marker at its start and the cursor at its end.
void selectWholeText(Object& object);

// The font colour of the object; while a selection stands only the selection takes the colour
// and the font colour stays as it was.
void setTextColor(Object& object, Color color);

// A value given to a field by a method (UIObject::setValue, setText): the field shows it, the
// cursor goes to its start, and on a bound field it is an edit to write like a typed one.
void assignFieldValue(Object& field, const Value& value);

// Opens a memo for editing in place (the action editEnterMemoView): the field shows its whole
// text and Enter breaks the line, until leaveMemoView (the field loses the focus). Only a
// field in edit mode opens; false otherwise.
bool enterMemoView(Object& field);
void leaveMemoView(Object& field);

// The start of line (from 1) in the text, clamped to the last line.
std::int32_t lineStart(const Object& object, std::int32_t line);
// The length of line (from 1) without its line break.
std::int32_t lineLength(const Object& object, std::int32_t line);

}  // namespace host

#pragma once
// Text editing of fields and text objects: typing, deleting, the clipboard's text, undo, cursor
// moves and selection.
//
// A text is valid UTF-8 in which "\r" breaks a line. The cursor (cursorPosition) and the
// marker (markerPosition) are byte offsets at character starts; the selection lies between
// the two and is empty when they coincide. Every move and every deletion goes by whole
// characters (grapheme clusters, UnicodeText.h): an accented letter, an emoji with its skin
// tone, "\r\n" are one step. Text from outside (typed, pasted) is made valid UTF-8 first.
//
// Every operation keeps the colour runs covering the text exactly: typed characters take the
// colour of the character before them (of the one after them at the start of a text, the font
// colour in an empty text), text typed over a selection the colour of its first character;
// deleted characters take their runs with them.
//
// Editing a field also changes its value (the value is the edited text) and marks the edit as
// not yet written to its table (FieldTableState::modified); the table binding writes it later. A
// field whose FieldData::editing is false takes no typing and no deletion; cursor moves work
// on every text.
//
// Undo: every edit is a step of the text's history (Object::editHistory), which starts anew
// when the text is given a value from outside and when it loses the focus. Typed characters
// join one step until the cursor moves or a new word begins; so do backspaces in a row and
// deletes in a row; a paste, a cut and a replaced selection are steps of their own. Undo goes
// back step by step to the text as it was when the history started, however many steps that
// takes: a step keeps only the bytes it changed, and a text's history holds up to 16 MiB of
// them before its oldest steps go.
//
// The moves take "extend": true keeps the marker where it is and so selects from it to the
// new cursor place (Shift with a movement key); false drops any selection (a move left or
// right then goes to the selection's near end). A move returns false when the cursor could
// not go that way (up on the first line, right at the end...), so that the caller can give
// the key its meaning outside the text (a row move in a table frame). Moves by the lines as
// they show (up, down, line start and end, pages) and the pointer's places ask the text's
// view (TextView.h) and so a TextMeasure; Up and Down keep the x the cursor had when the
// first of them began, as a desktop field does.

#include <cstdint>
#include <string>
#include <string_view>

#include "host/api/Constants.h"
#include "host/api/Value.h"
#include "host/runtime/text/TextMeasure.h"

namespace host {

class FieldObject;
class Object;

// Whether typing and deleting change the object: text objects always, fields while editing.
bool acceptsTyping(const Object& object);

// Typed text at the cursor, replacing the selection when there is one. False when the object
// takes no typing.
bool insertText(Object& object, std::string_view typed);
// Pasted text as one step: its line breaks become the text's own ("\r"), or blanks in a
// one-line field; tabs become blanks and other control characters are left out.
bool pasteText(Object& object, std::string_view pasted);
// Backspace: the selection, or else the character before the cursor.
bool deleteLeft(Object& object);
// Delete: the selection, or else the character after the cursor.
bool deleteRight(Object& object);
// Ctrl+Backspace and Ctrl+Delete: the selection, or else back to the start of the word
// before the cursor, or on to the start of the next word.
bool deleteWordLeft(Object& object);
bool deleteWordRight(Object& object);
// The selected text; empty when nothing is selected.
std::string selectedText(const Object& object);
// Deletes the selection as one step (the second half of a cut). False when none stands.
bool deleteSelection(Object& object);

// Undo and redo of the text's edit history; false when there is nothing to undo or redo.
bool undoEdit(Object& object);
bool redoEdit(Object& object);
// The text lost the focus: its edits can no longer be undone.
void endEditHistory(Object& object);

// One character back or on in the text; a line break counts as one character.
bool moveCursorLeft(Object& object, bool extend = false);
bool moveCursorRight(Object& object, bool extend = false);
// The arrow keys: one character left or right as the line shows, which in right-to-left text
// is back where it is on in the text; past a line's visual end on to the neighbouring line
// (the next one past its reading end). A text that holds no right-to-left text moves as above.
bool moveCursorLeft(Object& object, const TextMeasure& measure, bool extend = false);
bool moveCursorRight(Object& object, const TextMeasure& measure, bool extend = false);
// To the start of the word before the cursor, or of the word after it.
bool moveWordLeft(Object& object, bool extend = false);
bool moveWordRight(Object& object, bool extend = false);
// The start or end of the whole text.
bool moveCursorToBegin(Object& object, bool extend = false);
bool moveCursorToEnd(Object& object, bool extend = false);
// The line above or below as it shows, at the x the cursor keeps; on the first line up and
// on the last line down the cursor stays.
bool moveCursorUp(Object& object, const TextMeasure& measure, bool extend = false);
bool moveCursorDown(Object& object, const TextMeasure& measure, bool extend = false);
// The start or end of the cursor's line as it shows (a wrapped line ends where it wraps): its
// left and right ends, the right and left ones in a right-to-left paragraph.
bool moveCursorToLineBegin(Object& object, const TextMeasure& measure, bool extend = false);
bool moveCursorToLineEnd(Object& object, const TextMeasure& measure, bool extend = false);
// A page up or down: as many lines as the field shows, the text scrolled with the cursor;
// on the first page up the start of the text, on the last page down its end.
bool moveCursorPageUp(Object& object, const TextMeasure& measure, bool extend = false);
bool moveCursorPageDown(Object& object, const TextMeasure& measure, bool extend = false);

// The pointer, at a point of the page in form pixels: the cursor to the nearest character
// gap (a press; a drag or Shift extends the selection), or the word under it selected (a
// double click).
void placeCursorAt(Object& object, const TextMeasure& measure, double pageX, double pageY, bool extend = false);
void selectWordAt(Object& object, const TextMeasure& measure, double pageX, double pageY);

// The lines of the text as "\r" breaks them, and places counted in code points, as the
// scripting interface counts them (cursorLine, cursorColumn, cursorPos, markerPos).
std::int32_t lineCount(const Object& object);      // 1 for an empty text
std::int32_t cursorLine(const Object& object);     // from 1
std::int32_t cursorColumn(const Object& object);   // code points before the cursor on its line
std::int32_t cursorPos(const Object& object);      // code points before the cursor
std::int32_t markerPos(const Object& object);      // code points before the marker
// Places the cursor (and the marker with it, dropping the selection). Values out of range are
// clamped: a line past the last is the last line, a column past the line's end is its end; a
// place inside a character goes to that character's start.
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
void assignFieldValue(FieldObject& field, const Value& value);

// Opens a memo for editing in place (the action editEnterMemoView): the field shows its whole
// text and Enter breaks the line, until leaveMemoView (the field loses the focus). Only a
// field in edit mode opens; false otherwise.
bool enterMemoView(Object& object);
void leaveMemoView(Object& object);

// The offset where line (from 1) starts, clamped to the last line; the length in bytes of a
// line without its line break.
std::int32_t lineStart(const Object& object, std::int32_t line);
std::int32_t lineLength(const Object& object, std::int32_t line);

}  // namespace host

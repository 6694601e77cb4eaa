// Physical keys and the actions they become.
//
// A key goes to the object that has the focus as keyPhysical (to the form when nothing has the
// focus). Its default turns it into an action on the same object:
//   Tab, Enter            fieldForward (Enter breaks the line in a memo opened for editing)
//   Shift+Tab             fieldBackward
//   arrows                moveLeft, moveRight, moveUp, moveDown
//   Ctrl+Left, Ctrl+Right moveLeftWord, moveRightWord
//   Home, End             moveBeginLine, moveEndLine; with Ctrl moveBegin, moveEnd
//   PageUp, PageDown      movePageUp, movePageDown
//   Backspace, Delete     editDeleteLeft, editDeleteRight; with Ctrl the word
//   Shift+Delete          editCutSelection
//   Ctrl+A                selectAll
//   Ctrl+C, Ctrl+X, Ctrl+V  editCopySelection, editCutSelection, editPaste
//   Ctrl+Z                editUndo; Ctrl+Y and Ctrl+Shift+Z editRedo
//   a printable key       editInsertText with the typed character (not with Ctrl or Alt)
//   Esc, F1 to F12, the rest  nothing
// Shift with a key that moves the cursor selects: the move action's default extends the
// selection when the key that raised it held Shift.
//
// The action's default does what its name says on the focus object; the focus moves across
// the whole form, the others work on texts, fields and table frames. The clipboard is the
// host's own (Runtime::clipboardText); the desk's page fills it from the browser's.
//
// A key pressed while the left button is held cancels the click that press would have made.

#include <memory>
#include <string>

#include "host/runtime/input/Dispatcher.h"
#include "host/runtime/input/EventAccess.h"
#include "host/runtime/input/FieldEditing.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/input/Dispatcher.h"
#include "host/runtime/input/EventAccess.h"
#include "host/runtime/input/FieldEditing.h"
#include "host/runtime/input/FieldScrolling.h"
#include "host/runtime/FocusMoves.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/Runtime.h"
#include "host/runtime/data/TableBinding.h"
#include "host/runtime/input/TextSizeLimit.h"

namespace host {

namespace {

bool isText(const Object& object) { return object.is(ObjectClass::field) || object.is(ObjectClass::text); }

// The action of a key held with Ctrl (and maybe Shift); 0 for none.
int actionOfControlKey(int vCharCode, bool shift) {
    switch (vCharCode) {
    case VK_Left: return moveLeftWord;
    case VK_Right: return moveRightWord;
    case VK_Home: return moveBegin;
    case VK_End: return moveEnd;
    case VK_Back: return editDeleteLeftWord;
    case VK_Delete: return editDeleteRightWord;
    case 'A': return selectAll;
    case 'C': return editCopySelection;
    case 'X': return editCutSelection;
    case 'V': return editPaste;
    case 'Z': return shift ? editRedo : editUndo;
    case 'Y': return editRedo;
    default: return 0;
    }
}

// The action a key stands for; 0 for a key the host leaves alone.
int actionOfKey(const Object& target, int vCharCode, const std::string& character, KeyModifiers modifiers) {
    if (modifiers.alt) return 0;
    if (modifiers.control && vCharCode != VK_Tab && vCharCode != VK_Return && vCharCode != VK_Up &&
        vCharCode != VK_Down && vCharCode != VK_PageUp && vCharCode != VK_PageDown)
        return actionOfControlKey(vCharCode, modifiers.shift);
    switch (vCharCode) {
    case VK_Tab: return modifiers.shift ? fieldBackward : fieldForward;
    case VK_Return: {
        const FieldObject* field = target.as<FieldObject>();
        return field != nullptr && field->field().memoView ? editInsertLine : fieldForward;
    }
    case VK_Left: return moveLeft;
    case VK_Right: return moveRight;
    case VK_Up: return moveUp;
    case VK_Down: return moveDown;
    case VK_Home: return moveBeginLine;
    case VK_End: return moveEndLine;
    case VK_PageUp: return movePageUp;
    case VK_PageDown: return movePageDown;
    case VK_Back: return editDeleteLeft;
    case VK_Delete: return modifiers.shift ? editCutSelection : editDeleteRight;
    case VK_Escape: return 0;
    default:
        if (vCharCode >= VK_F1 && vCharCode <= VK_F12) return 0;
        return character.empty() || modifiers.control ? 0 : editInsertText;
    }
}

// The actions that change a text (a field whose row another person holds takes none of them).
bool changesText(int command) {
    switch (command) {
    case editInsertText: case editInsertLine: case editDeleteLeft: case editDeleteRight:
    case editDeleteLeftWord: case editDeleteRightWord: case editCutSelection: case editPaste:
    case editUndo: case editRedo:
        return true;
    default: return false;
    }
}

void reportTableFault(Runtime& runtime, bool succeeded, const std::string& error) {
    if (!succeeded && !error.empty()) runtime.message(error);
}

// Up and down move the rows of the table frame the object is in, else the lines of a text.
void moveVertically(Runtime& runtime, Object& target, std::int32_t delta, bool extend) {
    if (Object* frame = enclosing(target, ObjectClass::tableFrame)) {
        std::string error;
        reportTableFault(runtime, runtime.tables().moveRow(*frame, delta, error), error);
        return;
    }
    if (!isText(target)) return;
    if (delta < 0)
        moveCursorUp(target, runtime.textMeasure(), extend);
    else
        moveCursorDown(target, runtime.textMeasure(), extend);
}

// A person's edit that would take the text past its size limit is refused whole and said so.
bool refusedAsTooLong(Runtime& runtime, const Object& target, std::string_view input, bool pasted) {
    if (!acceptsTyping(target) || !passesTextSizeLimit(target, input)) return false;
    runtime.message(textSizeLimitMessage(pasted));
    runtime.beep();
    return true;
}

// What an action does to a text; false for an action that is not about texts.
bool editText(Runtime& runtime, Object& target, int command, const std::string& typed, bool extend) {
    const TextMeasure& measure = runtime.textMeasure();
    switch (command) {
    case moveLeft: moveCursorLeft(target, measure, extend); return true;
    case moveRight: moveCursorRight(target, measure, extend); return true;
    case moveLeftWord: moveWordLeft(target, extend); return true;
    case moveRightWord: moveWordRight(target, extend); return true;
    case moveBegin: moveCursorToBegin(target, extend); return true;
    case moveEnd: moveCursorToEnd(target, extend); return true;
    case moveBeginLine: moveCursorToLineBegin(target, measure, extend); return true;
    case moveEndLine: moveCursorToLineEnd(target, measure, extend); return true;
    case movePageUp: moveCursorPageUp(target, measure, extend); return true;
    case movePageDown: moveCursorPageDown(target, measure, extend); return true;
    case editInsertText:
        if (!refusedAsTooLong(runtime, target, typed, false)) insertText(target, typed);
        return true;
    case editInsertLine:
        if (!refusedAsTooLong(runtime, target, "\r", false)) insertText(target, "\r");
        return true;
    case editDeleteLeft: deleteLeft(target); return true;
    case editDeleteRight: deleteRight(target); return true;
    case editDeleteLeftWord: deleteWordLeft(target); return true;
    case editDeleteRightWord: deleteWordRight(target); return true;
    case editEnterMemoView: enterMemoView(target); return true;
    case selectAll: selectWholeText(target); return true;
    case editUndo: undoEdit(target); return true;
    case editRedo: redoEdit(target); return true;
    default: return false;
    }
}

// The clipboard's actions: a copy keeps the selection, a cut also deletes it, a paste puts
// the host's clipboard at the cursor.
bool useClipboard(Runtime& runtime, Object& target, int command) {
    switch (command) {
    case editCopySelection:
    case editCutSelection:
        if (!target.hasSelection()) return true;
        runtime.setClipboardText(selectedText(target));
        if (command == editCutSelection) deleteSelection(target);
        return true;
    case editPaste:
        if (!refusedAsTooLong(runtime, target, runtime.clipboardText(), true)) pasteText(target, runtime.clipboardText());
        return true;
    default: return false;
    }
}

void runActionDefault(Runtime& runtime, FormInstance& form, Object& target, int command, const std::string& typed,
                      bool extend) {
    switch (command) {
    case fieldForward: moveFocusAlong(runtime, form, FocusDirection::forward); return;
    case fieldBackward: moveFocusAlong(runtime, form, FocusDirection::backward); return;
    case moveUp: moveVertically(runtime, target, -1, extend); return;
    case moveDown: moveVertically(runtime, target, +1, extend); return;
    case dataLockRecord:
        if (target.is(ObjectClass::field)) {
            std::string error;
            reportTableFault(runtime, runtime.tables().lockRow(target, error), error);
        }
        return;
    default: break;
    }
    if (!isText(target)) return;
    if (changesText(command)) {
        std::string error;
        // A row taken from another person keeps the scroll the person saw, reveals that waited
        // included.
        if (const auto* field = target.as<FieldObject>(); field != nullptr && field->field().lockedByAnother)
            settleWaitingReveals(target);
        if (!runtime.tables().mayChange(target, error)) {
            runtime.message(error);
            return;
        }
    }
    if (!useClipboard(runtime, target, command)) editText(runtime, target, command, typed, extend);
}

void deliverAction(Runtime& runtime, FormInstance& form, Object& target, int command, const std::string& typed,
                   bool extend = false) {
    ActionEvent action(runtime, EventKind::action);
    EventAccess::setActionId(action, command);
    runtime.dispatcher().deliver(form, target, action,
                                 [&] { runActionDefault(runtime, form, target, command, typed, extend); });
}

bool movesTheCursor(int command) { return actionClassOf(command) == MoveAction; }

}  // namespace

void Runtime::raiseAction(FormInstance& form, Object& object, int command) {
    Step step(*this);
    if (form.isClosed()) return;
    deliverAction(*this, form, object, command, {});
}

void Runtime::actOnFocus(FormInstance& form, int command) {
    Step step(*this);
    if (form.isClosed() || form.focus() == nullptr) return;
    std::shared_ptr<Object> keepTarget = form.focus()->shared_from_this();
    deliverAction(*this, form, *keepTarget, command, {});
}

void Runtime::paste(FormInstance& form, std::string_view text) {
    setClipboardText(text);
    actOnFocus(form, editPaste);
}

void Runtime::keyPress(FormInstance& form, int vCharCode, std::string_view character, KeyModifiers modifiers) {
    Step step(*this);
    if (form.isClosed()) return;
    form.pointer().clickPending = false;
    Object& target = form.focus() != nullptr ? *form.focus() : form.root();
    std::shared_ptr<Object> keepTarget = target.shared_from_this();
    std::string typed(character);
    KeyEvent key(*this, EventKind::keyPhysical);
    EventAccess::setKey(key, vCharCode, typed, modifiers);
    dispatcher().deliver(form, target, key, [&] {
        int command = actionOfKey(target, vCharCode, typed, modifiers);
        if (command != 0) deliverAction(*this, form, target, command, typed, modifiers.shift && movesTheCursor(command));
    });
}

}  // namespace host

// Physical keys and the actions they become.
//
// A key goes to the object that has the focus as keyPhysical (to the form when nothing has the
// focus). Its default turns it into an action on the same object:
//   Tab, Enter           fieldForward (Enter breaks the line in a memo opened for editing)
//   Shift+Tab            fieldBackward
//   arrows               moveLeft, moveRight, moveUp, moveDown
//   Backspace, Delete    editDeleteLeft, editDeleteRight
//   a printable key      editInsertText with the typed character
//   Esc, F1, the rest    nothing
// The action's default does what its name says on the focus object; the focus moves across
// the whole form, the others work on texts, fields and table frames.
//
// A key pressed while the left button is held cancels the click that press would have made.

#include <memory>
#include <string>

#include "host/runtime/Dispatcher.h"
#include "host/runtime/EventAccess.h"
#include "host/runtime/FieldEditing.h"
#include "host/runtime/FocusMoves.h"
#include "host/runtime/FormInstance.h"
#include "host/runtime/Runtime.h"
#include "host/runtime/TableBinding.h"

namespace host {

namespace {

bool isText(const Object& object) { return object.is(classes::field) || object.is(classes::text); }

// The action a key stands for; 0 for a key the host leaves alone.
int actionOfKey(const Object& target, int vCharCode, const std::string& character, bool shift) {
    switch (vCharCode) {
    case VK_Tab: return shift ? fieldBackward : fieldForward;
    case VK_Return: return target.is(classes::field) && target.field.memoView ? editInsertLine : fieldForward;
    case VK_Left: return moveLeft;
    case VK_Right: return moveRight;
    case VK_Up: return moveUp;
    case VK_Down: return moveDown;
    case VK_Back: return editDeleteLeft;
    case VK_Delete: return editDeleteRight;
    case VK_Escape:
    case VK_F1: return 0;
    default: return character.empty() ? 0 : editInsertText;
    }
}

void reportTableFault(Runtime& runtime, bool succeeded, const std::string& error) {
    if (!succeeded && !error.empty()) runtime.message(error);
}

// Up and down move the rows of the table frame the object is in, else the lines of a memo.
void moveVertically(Runtime& runtime, Object& target, std::int32_t delta) {
    if (Object* frame = enclosing(target, classes::tableFrame)) {
        std::string error;
        reportTableFault(runtime, runtime.tables().moveRow(*frame, delta, error), error);
        return;
    }
    if (!isText(target)) return;
    if (delta < 0)
        moveCursorUp(target);
    else
        moveCursorDown(target);
}

void runActionDefault(Runtime& runtime, FormInstance& form, Object& target, int command, const std::string& typed) {
    switch (command) {
    case fieldForward: moveFocusAlong(runtime, form, FocusDirection::forward); return;
    case fieldBackward: moveFocusAlong(runtime, form, FocusDirection::backward); return;
    case moveUp: moveVertically(runtime, target, -1); return;
    case moveDown: moveVertically(runtime, target, +1); return;
    case dataLockRecord:
        if (target.is(classes::field)) TableBinding::lockRow(target);
        return;
    default: break;
    }
    if (!isText(target)) return;
    switch (command) {
    case moveLeft: moveCursorLeft(target); return;
    case moveRight: moveCursorRight(target); return;
    case moveBegin: moveCursorToBegin(target); return;
    case moveEnd: moveCursorToEnd(target); return;
    case moveBeginLine: moveCursorToLineBegin(target); return;
    case moveEndLine: moveCursorToLineEnd(target); return;
    case editInsertText: insertText(target, typed); return;
    case editInsertLine: insertText(target, "\r"); return;
    case editDeleteLeft: deleteLeft(target); return;
    case editDeleteRight: deleteRight(target); return;
    case editEnterMemoView: enterMemoView(target); return;
    case selectAll: selectWholeText(target); return;
    default: return;
    }
}

void deliverAction(Runtime& runtime, FormInstance& form, Object& target, int command, const std::string& typed) {
    ActionEvent action(runtime, EventKind::action);
    EventAccess::setActionId(action, command);
    runtime.dispatcher().deliver(form, target, action,
                                 [&] { runActionDefault(runtime, form, target, command, typed); });
}

}  // namespace

void Runtime::raiseAction(FormInstance& form, Object& object, int command) {
    Step step(*this);
    if (form.isClosed()) return;
    deliverAction(*this, form, object, command, {});
}

void Runtime::keyPress(FormInstance& form, int vCharCode, std::string_view character, bool shift) {
    Step step(*this);
    if (form.isClosed()) return;
    form.pointer().clickPending = false;
    Object& target = form.focus() != nullptr ? *form.focus() : form.root();
    std::shared_ptr<Object> keepTarget = target.shared_from_this();
    std::string typed(character);
    KeyEvent key(*this, EventKind::keyPhysical);
    EventAccess::setKey(key, vCharCode, typed, shift);
    dispatcher().deliver(form, target, key, [&] {
        int command = actionOfKey(target, vCharCode, typed, shift);
        if (command != 0) deliverAction(*this, form, target, command, typed);
    });
}

}  // namespace host

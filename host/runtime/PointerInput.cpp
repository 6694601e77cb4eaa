// The pointer and its buttons.
//
// Moving the pointer raises mouseExit on every object it leaves (the deepest first) and then
// mouseEnter on every object it enters (the outermost first); the objects under the pointer
// are the topmost object at its place and that object's containers up to the page.
//
// Left button: mouseDown goes to the object under the pointer, which captures the pointer;
// its default moves the focus there when the object takes the focus (a field on a row of a
// table frame makes that row current first). mouseUp goes to the captured object wherever
// the button is released; unless its default was disabled and when the pointer is still over
// that object (or an object inside it), mouseClick follows on the same object. A key pressed
// while the button is held ends the press as a click: the release then raises mouseUp alone
// (the key may already have operated what was pressed). A press of a button that is already
// held (its release was lost, as when it happened outside the desk's page) first ends the
// earlier press as a release off the form: mouseUp, with no object hit and no click. A
// Button's mouseClick default raises pushButton on it.
// Right button: mouseRightDown and mouseRightUp with the same capture and no click.
//
// Texts: a left press on the text that has (or, by the press, gains) the focus puts its
// cursor at the nearest character gap under the pointer, or with Shift selects to there, and
// moves with the button held select on from the press; a press on a memo's scroll bar
// scrolls it (the thumb follows the pointer until the release). A double click selects the
// word under the pointer; the wheel scrolls the memo under the pointer, focus or not.

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "host/runtime/input/Dispatcher.h"
#include "host/runtime/input/EventAccess.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/Runtime.h"
#include "host/runtime/input/FieldEditing.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/input/FieldScrolling.h"
#include "host/runtime/data/TableBinding.h"
#include "host/runtime/objects/TextView.h"
#include "host/runtime/input/FieldEditing.h"
#include "host/runtime/input/FieldScrolling.h"
#include "host/runtime/data/TableBinding.h"
#include "host/runtime/objects/TextView.h"

namespace host {

namespace {

// The objects of a pointer chain, deepest first, on the stack: a form's trees are shallow (a
// deeper one spills to the heap).
class ChainBuffer {
public:
    void push(Object* object) {
        if (count_ < onStack_.size())
            onStack_[count_] = object;
        else
            spilled_.push_back(object);
        ++count_;
    }
    std::size_t size() const { return count_; }
    Object* operator[](std::size_t index) const {
        return index < onStack_.size() ? onStack_[index] : spilled_[index - onStack_.size()];
    }

private:
    std::array<Object*, 16> onStack_;
    std::vector<Object*> spilled_;
    std::size_t count_ = 0;
};

void chainFrom(Object* deepest, ChainBuffer& chain) {
    for (Object* object = deepest; object != nullptr && !object->is(ObjectClass::form); object = object->parent())
        chain.push(object);
}

void raiseMouse(Runtime& runtime, FormInstance& form, Object& target, EventKind kind, Object* hit,
                const Dispatcher::DefaultAction& defaultAction = {}, MouseEvent* into = nullptr) {
    // An event that no method can see and that has no default of the host's is not raised.
    if (!defaultAction && into == nullptr && !form.methods().anyMethodFor(kind)) return;
    MouseEvent local(runtime, kind);
    MouseEvent& event = into != nullptr ? *into : local;
    const PointerState& pointer = form.pointer();
    EventAccess::setObjectHit(event, hit);
    EventAccess::setButtons(event, pointer.leftDown, pointer.rightDown, pointer.shiftDown);
    EventAccess::setPoint(event, pointer.position);
    runtime.dispatcher().deliver(form, target, event, defaultAction);
}

// A form's objects live as long as the form, and the form at least until the step ends, so
// the chains of the crossing hold them plainly. Both chains run up to the page, so what they
// share is their outer end: the pointer leaves the objects before it and enters those after it.
void crossTo(Runtime& runtime, FormInstance& form, Object* hit) {
    ChainBuffer before;
    for (const auto& entry : form.pointer().chain)
        if (!entry.expired()) before.push(entry.lock().get());
    ChainBuffer after;
    chainFrom(hit, after);
    std::size_t shared = 0;
    while (shared < before.size() && shared < after.size() &&
           before[before.size() - 1 - shared] == after[after.size() - 1 - shared])
        ++shared;

    // The shared end stays where it was when both chains are as long.
    auto& chain = form.pointer().chain;
    const std::size_t kept = chain.size() == after.size() && before.size() == after.size() ? shared : 0;
    chain.resize(after.size());
    for (std::size_t index = 0; index + kept < after.size(); ++index) chain[index] = after[index]->weak_from_this();
    for (std::size_t index = 0; index + shared < before.size(); ++index) {
        raiseMouse(runtime, form, *before[index], EventKind::mouseExit, hit);
        if (form.isClosed()) return;
    }
    for (std::size_t index = after.size() - shared; index-- > 0;) {
        raiseMouse(runtime, form, *after[index], EventKind::mouseEnter, hit);
        if (form.isClosed()) return;
    }
}

Object* underPointer(FormInstance& form, std::int32_t* tableRow = nullptr) {
    HitResult hit = form.hitUnderPointer();
    if (tableRow != nullptr) *tableRow = hit.tableRow;
    return hit.object;
}

// The object a press gives the focus to: the one pressed when it takes the focus, or the
// button whose caption was pressed.
Object* focusTargetOfPress(Object& pressed) {
    if (pressed.tabStop()) return &pressed;
    Object* button = enclosing(pressed, ObjectClass::button);
    return button != nullptr && button->tabStop() ? button : nullptr;
}

// The pointer's place on the page in form pixels, where texts are laid out.
double pagePixels(std::int32_t twips) { return static_cast<double>(twips) / twipsPerPixel; }

// A press on the text that has the focus: the scroll bar, or the cursor to the pointer.
void pressText(Runtime& runtime, FormInstance& form, Object& text, bool shift) {
    if (form.isClosed() || form.focus() != &text || !hasTextView(text)) return;
    settleWaitingReveals(text);  // the press lands where the text is scrolled to
    PointerState& pointer = form.pointer();
    const double x = pagePixels(pointer.position.x());
    const double y = pagePixels(pointer.position.y());
    const TextMeasure& measure = runtime.textMeasure();
    const TextView view(text, measure);
    const ScrollBarPart part = scrollBarPartAt(view, x, y);
    if (part == ScrollBarPart::thumb) {
        pointer.thumbDrag = text.weak_from_this();
        pointer.thumbGrip = y - view.scrollBar()->thumb.y;
        return;
    }
    if (part != ScrollBarPart::none) {
        pressScrollBar(text, measure, part);
        return;
    }
    placeCursorAt(text, measure, x, y, shift);
    pointer.selecting = text.weak_from_this();
}

void pressDefault(Runtime& runtime, FormInstance& form, Object& pressed, std::int32_t tableRow, bool shift) {
    Object* focusTarget = focusTargetOfPress(pressed);
    if (focusTarget == nullptr) return;
    if (Object* frame = enclosing(pressed, ObjectClass::tableFrame); frame != nullptr && tableRow >= 0) {
        std::string error;
        if (!runtime.tables().setCurrentRow(*frame, tableRow, error)) {
            if (!error.empty()) runtime.message(error);
            return;
        }
    }
    std::shared_ptr<Object> keepTarget = focusTarget->shared_from_this();
    runtime.moveTo(form, *focusTarget);
    pressText(runtime, form, *focusTarget, shift);
}

// A move with the left button held: a drag of a scroll bar's thumb or of a selection.
void dragWithButton(Runtime& runtime, FormInstance& form) {
    PointerState& pointer = form.pointer();
    if (!pointer.leftDown) return;
    const double x = pagePixels(pointer.position.x());
    const double y = pagePixels(pointer.position.y());
    if (auto field = pointer.thumbDrag.lock(); field != nullptr && field.get() == form.focus()) {
        dragScrollThumb(*field, runtime.textMeasure(), y, pointer.thumbGrip);
        return;
    }
    if (auto text = pointer.selecting.lock(); text != nullptr && text.get() == form.focus()) {
        settleWaitingReveals(*text);
        placeCursorAt(*text, runtime.textMeasure(), x, y, true);
    }
}

// The memo field under the pointer, or the one it is in.
Object* memoAt(Object* hit) {
    for (Object* object = hit; object != nullptr; object = object->parent())
        if (const FieldObject* field = object->as<FieldObject>(); field != nullptr && field->field().memo) return object;
    return nullptr;
}

// Ends the press of the button: the button is up, and the object that captured the pointer
// is given back (nothing when it is gone or left the form). clickPending says whether the
// press may still end in a click.
std::shared_ptr<Object> endPress(FormInstance& form, MouseButton button, bool& clickPending) {
    PointerState& pointer = form.pointer();
    const bool left = button == MouseButton::left;
    (left ? pointer.leftDown : pointer.rightDown) = false;
    std::weak_ptr<Object>& captureSlot = left ? pointer.leftCapture : pointer.rightCapture;
    std::shared_ptr<Object> captured = captureSlot.lock();
    captureSlot.reset();
    clickPending = left && pointer.clickPending;
    if (left) {
        pointer.clickPending = false;
        pointer.selecting.reset();
        pointer.thumbDrag.reset();
    }
    if (captured == nullptr || captured->form() != &form) return nullptr;
    return captured;
}

bool isHeld(const PointerState& pointer, MouseButton button) {
    return button == MouseButton::left ? pointer.leftDown : pointer.rightDown;
}

// A press whose release never came ends as a release off the form, so that the object that
// received the press still hears of its end.
void endUnreleasedPress(Runtime& runtime, FormInstance& form, MouseButton button) {
    bool clickPending = false;
    std::shared_ptr<Object> captured = endPress(form, button, clickPending);
    if (captured == nullptr) return;
    raiseMouse(runtime, form, *captured, button == MouseButton::left ? EventKind::mouseUp : EventKind::mouseRightUp, nullptr);
}

void clickDefault(Runtime& runtime, FormInstance& form, Object& clicked) {
    Object* button = enclosing(clicked, ObjectClass::button);
    if (button == nullptr) return;
    GenericEvent push(runtime, EventKind::pushButton);
    runtime.dispatcher().deliver(form, *button, push);
}

}  // namespace

void Runtime::pointerMove(FormInstance& form, Point point) {
    Step step(*this);
    if (form.isClosed()) return;
    PointerState& pointer = form.pointer();
    if (!pointer.overForm || pointer.position != point) pointer.hitKnown = false;
    pointer.overForm = true;
    pointer.position = point;
    crossTo(*this, form, underPointer(form));
    if (!form.isClosed()) dragWithButton(*this, form);
}

void Runtime::pointerLeave(FormInstance& form) {
    Step step(*this);
    if (form.isClosed()) return;
    form.pointer().overForm = false;
    form.pointer().hitKnown = false;
    crossTo(*this, form, nullptr);
}

void Runtime::buttonDown(FormInstance& form, MouseButton button, bool shift) {
    Step step(*this);
    if (form.isClosed()) return;
    if (isHeld(form.pointer(), button)) {
        endUnreleasedPress(*this, form, button);
        if (form.isClosed()) return;
    }
    std::int32_t tableRow = -1;
    Object* pressed = underPointer(form, &tableRow);
    if (pressed == nullptr) return;
    std::shared_ptr<Object> keepPressed = pressed->shared_from_this();
    PointerState& pointer = form.pointer();
    pointer.shiftDown = shift;
    if (button == MouseButton::left) {
        pointer.leftDown = true;
        pointer.leftCapture = keepPressed;
        pointer.clickPending = true;
        raiseMouse(*this, form, *pressed, EventKind::mouseDown, pressed,
                   [&] { pressDefault(*this, form, *pressed, tableRow, shift); });
    } else {
        pointer.rightDown = true;
        pointer.rightCapture = keepPressed;
        raiseMouse(*this, form, *pressed, EventKind::mouseRightDown, pressed);
    }
}

void Runtime::buttonUp(FormInstance& form, MouseButton button) {
    Step step(*this);
    if (form.isClosed()) return;
    if (!isHeld(form.pointer(), button)) return;
    bool clickPending = false;
    std::shared_ptr<Object> captured = endPress(form, button, clickPending);
    if (captured == nullptr) return;

    const bool left = button == MouseButton::left;
    Object* under = underPointer(form);
    if (!left) {
        raiseMouse(*this, form, *captured, EventKind::mouseRightUp, under);
        return;
    }
    MouseEvent up(*this, EventKind::mouseUp);
    raiseMouse(*this, form, *captured, EventKind::mouseUp, under, {}, &up);
    if (form.isClosed() || up.defaultDisabled() || !clickPending) return;
    under = underPointer(form);  // the up's methods may have changed the form
    if (under == nullptr || !under->isWithin(*captured)) return;
    raiseMouse(*this, form, *captured, EventKind::mouseClick, under, [&] { clickDefault(*this, form, *captured); });
}

void Runtime::doubleClick(FormInstance& form) {
    Step step(*this);
    if (form.isClosed()) return;
    Object* text = form.focus();
    Object* under = underPointer(form);
    if (text == nullptr || under == nullptr || !hasTextView(*text) || !under->isWithin(*text)) return;
    settleWaitingReveals(*text);
    const PointerState& pointer = form.pointer();
    const TextView view(*text, textMeasure());
    const double x = pagePixels(pointer.position.x());
    const double y = pagePixels(pointer.position.y());
    if (scrollBarPartAt(view, x, y) != ScrollBarPart::none) return;
    selectWordAt(*text, textMeasure(), x, y);
}

void Runtime::wheel(FormInstance& form, Point point, std::int32_t lines) {
    Step step(*this);
    if (form.isClosed()) return;
    pointerMove(form, point);
    if (form.isClosed()) return;
    if (Object* memo = memoAt(underPointer(form))) scrollByLines(*memo, textMeasure(), lines);
}

}  // namespace host

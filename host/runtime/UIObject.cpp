// Handles on the objects of open forms. Every operation finds the object first and does
// nothing (false, empty, zero) when the handle is unbound, its object is gone or its form has
// closed.

#include "host/api/UIObject.h"

#include <string>

#include "host/runtime/input/Dispatcher.h"
#include "host/runtime/objects/BitmapObject.h"
#include "host/runtime/input/FieldEditing.h"
#include "host/runtime/objects/LineObject.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/objects/ObjectAccess.h"
#include "host/runtime/input/Dispatcher.h"
#include "host/runtime/input/FieldEditing.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/objects/ObjectAccess.h"
#include "host/runtime/Runtime.h"
#include "host/runtime/data/TableBinding.h"
#include "host/runtime/Timers.h"
#include "host/runtime/text/ValidText.h"

namespace host {

namespace {

// The form whose method runs, where names are resolved.
FormInstance* currentFormOf(Host* host) {
    Runtime* runtime = runtimeOf(host);
    if (runtime == nullptr) return nullptr;
    // There is no frame while no method runs, and a method's form may be closed while its frame is
    // still current; in both cases names resolve to nothing.
    const MethodFrame* frame = runtime->dispatcher().currentFrame();
    return frame != nullptr && !frame->form->isClosed() ? frame->form : nullptr;
}

// The classes on which the cursor and marker setters below take effect. The matching getters do
// not ask for them.
bool isText(const Object& object) {
    return object.is(ObjectClass::field) || object.is(ObjectClass::text) || object.is(ObjectClass::button);
}

std::string nameOf(const Object* object) { return object != nullptr ? object->name() : std::string(); }

// The handle's object as one of its class; nullptr when it is gone or of another class.
template <class ClassObject>
ClassObject* objectAs(const UIObject& handle) {
    Object* object = ObjectAccess::object(handle);
    return object != nullptr ? object->as<ClassObject>() : nullptr;
}

}  // namespace

bool UIObject::attach(std::string_view nameOrPath) {
    FormInstance* form = currentFormOf(host_);
    Object* found = form != nullptr ? form->find(nameOrPath) : nullptr;
    // The result is bound even when it is nullptr, instead of returning early with the earlier
    // binding in place.
    ObjectAccess::bind(*this, found);
    return found != nullptr;
}

bool UIObject::attach(const UIObject& other) {
    // The other handle's host is taken over even when its object is gone, but a handle without a
    // host does not wipe out this one's. Timers, calls and table operations reach the runtime
    // through host_.
    if (other.host_ != nullptr) host_ = other.host_;
    Object* found = ObjectAccess::object(other);
    ObjectAccess::bind(*this, found);
    return found != nullptr;
}

bool UIObject::isAttached() const { return ObjectAccess::object(*this) != nullptr; }

// Only the binding goes. host_ stays, so the handle can be attached by name again.
void UIObject::detach() {
    object_.reset();
    bound_ = nullptr;
}

std::string UIObject::name() const { return nameOf(ObjectAccess::object(*this)); }

std::string UIObject::fullName() const {
    Object* object = ObjectAccess::object(*this);
    return object != nullptr ? object->fullName() : std::string();
}

std::string UIObject::containerName() const {
    Object* object = ObjectAccess::object(*this);
    // Gives the container's full name, unlike first, next and prev, which give plain names. An
    // object without a parent gives an empty string.
    return object != nullptr && object->parent() != nullptr ? object->parent()->fullName() : std::string();
}

std::string UIObject::className() const {
    Object* object = ObjectAccess::object(*this);
    return object != nullptr ? std::string(object->className()) : std::string();
}

std::string UIObject::first() const {
    Object* object = ObjectAccess::object(*this);
    return object != nullptr && !object->children().empty() ? object->children().front()->name() : std::string();
}

std::string UIObject::next() const {
    Object* object = ObjectAccess::object(*this);
    if (object == nullptr || object->parent() == nullptr) return {};
    // For the last of three siblings the index becomes 3, which is not below the size, so the
    // result is empty and does not wrap round to the first.
    std::size_t index = object->indexInParent() + 1;
    const auto& siblings = object->parent()->children();
    return index < siblings.size() ? siblings[index]->name() : std::string();
}

std::string UIObject::prev() const {
    Object* object = ObjectAccess::object(*this);
    if (object == nullptr || object->parent() == nullptr) return {};
    std::size_t index = object->indexInParent();
    // The index is unsigned, so it is tested before 1 is taken from it; for the first sibling the
    // subtraction would wrap to a huge index.
    return index > 0 ? object->parent()->children()[index - 1]->name() : std::string();
}

bool UIObject::sameObject(const UIObject& other) const {
    Object* object = ObjectAccess::object(*this);
    // Two handles without an object do not count as the same: the null test on this side rules
    // that out before the pointers are compared.
    return object != nullptr && object == ObjectAccess::object(other);
}

// A plain address for comparing. It does not keep the object alive, so it must not be held as if
// it did.
const void* UIObject::identity() const { return ObjectAccess::object(*this); }

UIObject UIObject::container() const {
    Object* object = ObjectAccess::object(*this);
    UIObject result;
    // The container's handle gets the host as well, or its calls, timers and moves would find no
    // runtime.
    result.host_ = host_;
    ObjectAccess::bind(result, object != nullptr ? object->parent() : nullptr);
    return result;
}

std::uint16_t UIObject::windowHandle() const {
    Object* object = ObjectAccess::object(*this);
    return object != nullptr ? object->form()->windowHandle() : 0;
}

bool UIObject::moveTo() {
    Object* object = ObjectAccess::object(*this);
    Runtime* runtime = runtimeOf(host_);
    if (object == nullptr || runtime == nullptr) return false;
    return runtime->moveTo(*object->form(), *object);
}

void UIObject::setPicture(const Picture& picture) {
    if (BitmapObject* bitmap = objectAs<BitmapObject>(*this)) bitmap->setPicture(picture);
}

Picture UIObject::picture() const {
    const BitmapObject* bitmap = objectAs<BitmapObject>(*this);
    return bitmap != nullptr ? bitmap->picture() : Picture();
}

Point UIObject::fullSize() const {
    const BitmapObject* bitmap = objectAs<BitmapObject>(*this);
    // This is the size of the picture itself; size() gives the object's rectangle, which need not
    // match it.
    if (bitmap == nullptr || bitmap->picture().isEmpty()) return {};
    return {bitmap->picture().width(), bitmap->picture().height()};
}

Point UIObject::scroll() const {
    const BitmapObject* bitmap = objectAs<BitmapObject>(*this);
    return bitmap != nullptr ? bitmap->scroll() : Point();
}

void UIObject::setScroll(Point offset) {
    if (BitmapObject* bitmap = objectAs<BitmapObject>(*this)) bitmap->setScroll(offset);
}

void UIObject::setText(std::string_view text) {
    Object* object = ObjectAccess::object(*this);
    if (object == nullptr) return;
    // Text set on a field goes through setValue, so that it counts as an edit of the bound column.
    // setValue comes back here only for objects that are not fields, so the two cannot call each
    // other without end.
    if (object->is(ObjectClass::field)) {
        setValue(Value(std::string(text)));
        return;
    }
    // Equal text alone is not enough to skip the assignment. The text must also be in one colour,
    // the font's own: "abc" with a red "b" in black text is assigned again even when the new text
    // is "abc".
    if (object->text() == text && object->colorRuns().size() <= 1 && object->colorAt(0) == object->font().color) return;
    object->assignText(std::string(text));
}

std::string UIObject::text() const {
    Object* object = ObjectAccess::object(*this);
    return object != nullptr ? object->text() : std::string();
}

Value UIObject::value() const {
    Object* object = ObjectAccess::object(*this);
    if (object == nullptr) return {};
    const FieldObject* field = object->as<FieldObject>();
    // Only a field has a typed value; any other object gives its text wrapped in a Value.
    return field != nullptr ? field->value() : Value(object->text());
}

void UIObject::setValue(const Value& value) {
    Object* object = ObjectAccess::object(*this);
    if (object == nullptr) return;
    FieldObject* field = object->as<FieldObject>();
    if (field == nullptr) {
        setText(value.toText());
        return;
    }
    // An assignment by the form's program is an edit like typing: it reaches the table.
    const bool differs = !(field->value() == withValidText(value));
    // The comparison has to come before this line, which replaces the value compared. It is made
    // against the value after withValidText, so a difference which that call removes does not
    // count as an edit.
    field->showValue(value);
    // The flag is only ever set here. Assigning the value already shown leaves an earlier
    // unwritten edit pending, and TableBinding writes the field later because modified is set.
    if (differs && field->tableState.binding.isBound()) field->tableState.modified = true;
}

Color UIObject::fontColor() const {
    Object* object = ObjectAccess::object(*this);
    return object != nullptr ? object->font().color : Black;
}

void UIObject::setFontColor(Color color) {
    if (Object* object = ObjectAccess::object(*this)) setTextColor(*object, color);
}

std::int32_t UIObject::cursorLine() const {
    Object* object = ObjectAccess::object(*this);
    // The host:: prefix is needed: inside the class the bare name would find this member, which
    // takes no arguments, and not the free function.
    return object != nullptr ? host::cursorLine(*object) : 0;
}

std::int32_t UIObject::cursorColumn() const {
    Object* object = ObjectAccess::object(*this);
    return object != nullptr ? host::cursorColumn(*object) : 0;
}

std::int32_t UIObject::cursorPos() const {
    Object* object = ObjectAccess::object(*this);
    return object != nullptr ? host::cursorPos(*object) : 0;
}

std::int32_t UIObject::markerPos() const {
    Object* object = ObjectAccess::object(*this);
    return object != nullptr ? host::markerPos(*object) : 0;
}

void UIObject::setCursorLine(std::int32_t line) {
    // Objects that are not text are left alone without a sign to the caller, as the method returns
    // nothing.
    if (Object* object = ObjectAccess::object(*this); object != nullptr && isText(*object))
        host::setCursorLine(*object, line);
}

void UIObject::setCursorColumn(std::int32_t column) {
    if (Object* object = ObjectAccess::object(*this); object != nullptr && isText(*object))
        host::setCursorColumn(*object, column);
}

void UIObject::setCursorPos(std::int32_t position) {
    if (Object* object = ObjectAccess::object(*this); object != nullptr && isText(*object))
        host::setCursorPos(*object, position);
}

void UIObject::setMarkerPos(std::int32_t position) {
    if (Object* object = ObjectAccess::object(*this); object != nullptr && isText(*object))
        host::setMarkerPos(*object, position);
}

Point UIObject::size() const {
    Object* object = ObjectAccess::object(*this);
    return object != nullptr ? Point{object->rect().width, object->rect().height} : Point();
}

Point UIObject::start() const {
    const LineObject* line = objectAs<LineObject>(*this);
    return line != nullptr ? line->line().start : Point();
}

Point UIObject::end() const {
    const LineObject* line = objectAs<LineObject>(*this);
    return line != nullptr ? line->line().end : Point();
}

void UIObject::setStart(Point point) {
    if (LineObject* line = objectAs<LineObject>(*this)) line->setStart(point);
}

void UIObject::setEnd(Point point) {
    if (LineObject* line = objectAs<LineObject>(*this)) line->setEnd(point);
}

void UIObject::setTimer(std::int32_t milliseconds, bool repeat) {
    Object* object = ObjectAccess::object(*this);
    Runtime* runtime = runtimeOf(host_);
    if (object == nullptr || runtime == nullptr) return;
    // The first run comes one interval after the clock's present time, not at once: at 5000 with
    // 250 milliseconds it is due at 5250. Arming again starts the wait afresh.
    runtime->timers().arm(*object, milliseconds, repeat, runtime->clock().now());
}

void UIObject::killTimer() {
    Object* object = ObjectAccess::object(*this);
    Runtime* runtime = runtimeOf(host_);
    // This clears the setting in the object; the list entry in Timers goes at its next sweep.
    if (object != nullptr && runtime != nullptr) runtime->timers().disarm(*object);
}

bool UIObject::call(std::string_view method, Arguments& arguments) {
    Object* object = ObjectAccess::object(*this);
    Runtime* runtime = runtimeOf(host_);
    if (object == nullptr || runtime == nullptr) return false;
    return runtime->dispatcher().callCustom(*object, method, arguments);
}

bool UIObject::call(std::string_view method) {
    // The other overload takes a reference it may change, so it needs a named object. Whatever the
    // method puts into it is dropped on return.
    Arguments none;
    return call(method, none);
}

void UIObject::action(int command) {
    Object* object = ObjectAccess::object(*this);
    Runtime* runtime = runtimeOf(host_);
    if (object != nullptr && runtime != nullptr) runtime->raiseAction(*object->form(), *object, command);
}

bool UIObject::empty() {
    Object* object = ObjectAccess::object(*this);
    Runtime* runtime = runtimeOf(host_);
    if (object == nullptr || runtime == nullptr) return false;
    // The handle may stand on an object inside the frame, but TableBinding::empty accepts the
    // frame alone and returns false for anything else.
    Object* frame = enclosing(*object, ObjectClass::tableFrame);
    if (frame == nullptr) return false;
    std::string error;
    if (runtime->tables().empty(*frame, error)) return true;
    // A failure without words stays silent; one with words is shown to the user, and the caller
    // gets false in both cases.
    if (!error.empty()) runtime->message(error);
    return false;
}

bool UIObject::setFilter(const Value& low, const Value& high) {
    Object* object = ObjectAccess::object(*this);
    Runtime* runtime = runtimeOf(host_);
    // A handle on the table frame itself is refused. The filter of a frame is set through one of
    // its bound fields, and TableBinding then reloads the whole frame.
    if (object == nullptr || runtime == nullptr || !object->is(ObjectClass::field)) return false;
    std::string error;
    const bool moved = runtime->tables().setFilter(*object, low, high, error);
    // The message does not depend on the result. When another person holds the row moved to,
    // setFilter returns true and still fills error, so the caller learns of the move and the user
    // learns why typing is refused.
    if (!error.empty()) runtime->message(error);
    return moved;
}

bool UIObject::editing() const {
    const FieldObject* field = objectAs<FieldObject>(*this);
    return field != nullptr && field->field().editing;
}

void UIObject::setCompleteDisplay(bool complete) {
    FieldObject* field = objectAs<FieldObject>(*this);
    // An unchanged setting returns early, so repeated calls do not reach the field.
    if (field == nullptr || field->field().completeDisplay == complete) return;
    field->setCompleteDisplay(complete);
}

void UIObject::edit() {
    Object* object = ObjectAccess::object(*this);
    // Works on the whole form, whichever object the handle names: every bound field under the root
    // becomes editable, including the row template fields of table frames, which bindForm had set
    // to not editing.
    if (object != nullptr) TableBinding::edit(object->form()->root());
}

}  // namespace host

// Handles on the objects of open forms. Every operation finds the object first and does
// nothing (false, empty, zero) when the handle is unbound, its object is gone or its form has
// closed.

#include "host/api/UIObject.h"

#include <string>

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
    const MethodFrame* frame = runtime->dispatcher().currentFrame();
    return frame != nullptr && !frame->form->isClosed() ? frame->form : nullptr;
}

bool isText(const Object& object) { return object.is(classes::field) || object.is(classes::text) || object.is(classes::button); }

std::string nameOf(const Object* object) { return object != nullptr ? object->name : std::string(); }

}  // namespace

bool UIObject::attach(std::string_view nameOrPath) {
    FormInstance* form = currentFormOf(host_);
    Object* found = form != nullptr ? form->find(nameOrPath) : nullptr;
    ObjectAccess::bind(*this, found);
    return found != nullptr;
}

bool UIObject::attach(const UIObject& other) {
    if (other.host_ != nullptr) host_ = other.host_;
    Object* found = ObjectAccess::object(other);
    ObjectAccess::bind(*this, found);
    return found != nullptr;
}

bool UIObject::isAttached() const { return ObjectAccess::object(*this) != nullptr; }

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
    return object != nullptr && object->parent != nullptr ? object->parent->fullName() : std::string();
}

std::string UIObject::className() const {
    Object* object = ObjectAccess::object(*this);
    return object != nullptr ? object->className : std::string();
}

std::string UIObject::first() const {
    Object* object = ObjectAccess::object(*this);
    return object != nullptr && !object->children.empty() ? object->children.front()->name : std::string();
}

std::string UIObject::next() const {
    Object* object = ObjectAccess::object(*this);
    if (object == nullptr || object->parent == nullptr) return {};
    std::size_t index = object->indexInParent() + 1;
    const auto& siblings = object->parent->children;
    return index < siblings.size() ? siblings[index]->name : std::string();
}

std::string UIObject::prev() const {
    Object* object = ObjectAccess::object(*this);
    if (object == nullptr || object->parent == nullptr) return {};
    std::size_t index = object->indexInParent();
    return index > 0 ? object->parent->children[index - 1]->name : std::string();
}

bool UIObject::sameObject(const UIObject& other) const {
    Object* object = ObjectAccess::object(*this);
    return object != nullptr && object == ObjectAccess::object(other);
}

const void* UIObject::identity() const { return ObjectAccess::object(*this); }

UIObject UIObject::container() const {
    Object* object = ObjectAccess::object(*this);
    UIObject result;
    result.host_ = host_;
    ObjectAccess::bind(result, object != nullptr ? object->parent : nullptr);
    return result;
}

std::uint16_t UIObject::windowHandle() const {
    Object* object = ObjectAccess::object(*this);
    return object != nullptr ? object->form->windowHandle() : 0;
}

bool UIObject::moveTo() {
    Object* object = ObjectAccess::object(*this);
    Runtime* runtime = runtimeOf(host_);
    if (object == nullptr || runtime == nullptr) return false;
    return runtime->moveTo(*object->form, *object);
}

void UIObject::setPicture(const Picture& picture) {
    Object* object = ObjectAccess::object(*this);
    if (object == nullptr || object->picture == picture) return;
    object->picture = picture;
    object->markChanged();
}

Picture UIObject::picture() const {
    Object* object = ObjectAccess::object(*this);
    return object != nullptr ? object->picture : Picture();
}

Point UIObject::fullSize() const {
    Object* object = ObjectAccess::object(*this);
    if (object == nullptr || object->picture.isEmpty()) return {};
    return {object->picture.width(), object->picture.height()};
}

Point UIObject::scroll() const {
    Object* object = ObjectAccess::object(*this);
    return object != nullptr ? object->scroll : Point();
}

void UIObject::setScroll(Point offset) {
    Object* object = ObjectAccess::object(*this);
    if (object == nullptr || object->scroll == offset) return;
    object->scroll = offset;
    object->markChanged();
}

void UIObject::setText(std::string_view text) {
    Object* object = ObjectAccess::object(*this);
    if (object == nullptr) return;
    if (object->is(classes::field)) {
        setValue(Value(std::string(text)));
        return;
    }
    if (object->text == text && object->colorRuns.size() <= 1 && object->colorAt(0) == object->font.color) return;
    object->assignText(std::string(text));
}

std::string UIObject::text() const {
    Object* object = ObjectAccess::object(*this);
    return object != nullptr ? object->text : std::string();
}

Value UIObject::value() const {
    Object* object = ObjectAccess::object(*this);
    if (object == nullptr) return {};
    return object->is(classes::field) ? object->field.value : Value(object->text);
}

void UIObject::setValue(const Value& value) {
    Object* object = ObjectAccess::object(*this);
    if (object == nullptr) return;
    if (!object->is(classes::field)) {
        setText(value.toText());
        return;
    }
    // An assignment by the form's program is an edit like typing: it reaches the table.
    const Value valid = withValidText(value);
    bool differs = !(object->field.value == valid);
    object->field.value = valid;
    if (differs && object->field.binding.isBound()) object->field.modified = true;
    object->assignText(value.toText());
}

Color UIObject::fontColor() const {
    Object* object = ObjectAccess::object(*this);
    return object != nullptr ? object->font.color : Black;
}

void UIObject::setFontColor(Color color) {
    if (Object* object = ObjectAccess::object(*this)) setTextColor(*object, color);
}

std::int32_t UIObject::cursorLine() const {
    Object* object = ObjectAccess::object(*this);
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
    return object != nullptr ? Point{object->rect.width, object->rect.height} : Point();
}

Point UIObject::start() const {
    Object* object = ObjectAccess::object(*this);
    return object != nullptr ? object->line.start : Point();
}

Point UIObject::end() const {
    Object* object = ObjectAccess::object(*this);
    return object != nullptr ? object->line.end : Point();
}

void UIObject::setStart(Point point) {
    Object* object = ObjectAccess::object(*this);
    if (object == nullptr || object->line.start == point) return;
    object->line.start = point;
    object->markChanged();
}

void UIObject::setEnd(Point point) {
    Object* object = ObjectAccess::object(*this);
    if (object == nullptr || object->line.end == point) return;
    object->line.end = point;
    object->markChanged();
}

void UIObject::setTimer(std::int32_t milliseconds, bool repeat) {
    Object* object = ObjectAccess::object(*this);
    Runtime* runtime = runtimeOf(host_);
    if (object == nullptr || runtime == nullptr) return;
    runtime->timers().arm(*object, milliseconds, repeat, runtime->clock().now());
}

void UIObject::killTimer() {
    Object* object = ObjectAccess::object(*this);
    Runtime* runtime = runtimeOf(host_);
    if (object != nullptr && runtime != nullptr) runtime->timers().disarm(*object);
}

bool UIObject::call(std::string_view method, Arguments& arguments) {
    Object* object = ObjectAccess::object(*this);
    Runtime* runtime = runtimeOf(host_);
    if (object == nullptr || runtime == nullptr) return false;
    return runtime->dispatcher().callCustom(*object, method, arguments);
}

bool UIObject::call(std::string_view method) {
    Arguments none;
    return call(method, none);
}

void UIObject::action(int command) {
    Object* object = ObjectAccess::object(*this);
    Runtime* runtime = runtimeOf(host_);
    if (object != nullptr && runtime != nullptr) runtime->raiseAction(*object->form, *object, command);
}

bool UIObject::empty() {
    Object* object = ObjectAccess::object(*this);
    Runtime* runtime = runtimeOf(host_);
    if (object == nullptr || runtime == nullptr) return false;
    Object* frame = enclosing(*object, classes::tableFrame);
    if (frame == nullptr) return false;
    std::string error;
    if (runtime->tables().empty(*frame, error)) return true;
    if (!error.empty()) runtime->message(error);
    return false;
}

bool UIObject::setFilter(const Value& low, const Value& high) {
    Object* object = ObjectAccess::object(*this);
    Runtime* runtime = runtimeOf(host_);
    if (object == nullptr || runtime == nullptr || !object->is(classes::field)) return false;
    std::string error;
    const bool moved = runtime->tables().setFilter(*object, low, high, error);
    if (!error.empty()) runtime->message(error);
    return moved;
}

bool UIObject::editing() const {
    Object* object = ObjectAccess::object(*this);
    return object != nullptr && object->is(classes::field) && object->field.editing;
}

void UIObject::setCompleteDisplay(bool complete) {
    Object* object = ObjectAccess::object(*this);
    if (object == nullptr || !object->is(classes::field) || object->field.completeDisplay == complete) return;
    object->field.completeDisplay = complete;
    object->markChanged();
}

void UIObject::edit() {
    Object* object = ObjectAccess::object(*this);
    if (object != nullptr) TableBinding::edit(object->form->root());
}

}  // namespace host

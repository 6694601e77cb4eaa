/*
 * Keeps the methods a form's program installs, in one table entry per object, and finds them by
 * object and name. Installing goes through methodsFor, which turns an object name into an object
 * or notes a fault; lookups take the object itself. Two records lean on the table: filed owners,
 * dropped when an event method is installed, and clock timers, compared with the table when asked.
 */
#include "host/runtime/FormMethods.h"

#include "host/runtime/FormInstance.h"

namespace host {

// An empty name means the form's root. The entry is made on first use, so nullptr comes back only
// for an unknown object.
FormMethods::ObjectMethods* FormMethods::methodsFor(std::string_view objectName, std::string_view methodName) {
    Object* object = objectName.empty() ? &form_.root() : form_.find(objectName);
    if (object == nullptr) {
        faults_.push_back("method " + std::string(methodName) + " for an object the form does not have: " +
                          std::string(objectName));
        return nullptr;
    }
    return &byObject_[object];
}

void FormMethods::onEvent(std::string_view objectName, std::string_view eventName, EventMethod method) {
    if (ObjectMethods* methods = methodsFor(objectName, eventName)) {
        methods->events.set(eventName, std::make_shared<const EventMethod>(std::move(method)));
        // One new method can change the owner for other targets too, so all go; pointers from
        // knownOwner end here.
        ownersByTarget_.clear();
    }
}

void FormMethods::onCustom(std::string_view objectName, std::string_view methodName, CustomMethod method) {
    if (ObjectMethods* methods = methodsFor(objectName, methodName))
        methods->custom.set(methodName, std::make_shared<const CustomMethod>(std::move(method)));
}

void FormMethods::onClockTimer(std::string_view objectName, EventMethod method) {
    onEvent(objectName, "timer", std::move(method));
    Object* object = objectName.empty() ? &form_.root() : form_.find(objectName);
    if (object != nullptr) clockTimers_[object] = eventMethod(*object, "timer");
}

bool FormMethods::timerOnlyShowsTheTime(const Object& object) const {
    if (&object != &form_.root() && eventMethod(form_.root(), "timer") != nullptr) return false;
    auto clock = clockTimers_.find(&object);
    // Compares pointers: a later onEvent for "timer" installs a new one, and the filed one no
    // longer matches.
    return clock != clockTimers_.end() && clock->second == eventMethod(object, "timer");
}

std::shared_ptr<const EventMethod> FormMethods::eventMethod(const Object& object, std::string_view eventName) const {
    auto found = byObject_.find(&object);
    if (found == byObject_.end()) return nullptr;
    const auto* method = found->second.events.find(eventName);
    return method != nullptr ? *method : nullptr;
}

std::shared_ptr<const CustomMethod> FormMethods::customMethod(const Object& object, std::string_view methodName) const {
    auto found = byObject_.find(&object);
    if (found == byObject_.end()) return nullptr;
    const auto* method = found->second.custom.find(methodName);
    return method != nullptr ? *method : nullptr;
}

// nullptr means not worked out yet; a filed owner without an object means that nothing handles the
// event.
const FormMethods::MethodOwner* FormMethods::knownOwner(const Object& target, std::string_view eventName) const {
    auto found = ownersByTarget_.find(&target);
    return found != ownersByTarget_.end() ? found->second.find(eventName) : nullptr;
}

void FormMethods::rememberOwner(const Object& target, std::string_view eventName, MethodOwner owner) {
    ownersByTarget_[&target].set(eventName, std::move(owner));
}

}  // namespace host

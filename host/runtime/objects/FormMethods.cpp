/*
 * Keeps the methods a form's program installs and remembers which of them handles what. An
 * installation finds or creates the object's entry, sets the old method aside and forgets all
 * remembered owners. A lookup goes from the object's entry to a slot, by event kind or by name.
 * The owner functions are a cache in front of that: the caller asks for a known owner, works it
 * out on a miss and files it. Plain pointers to methods and owners are handed out, so replaced
 * methods are kept until releaseReplacedMethods, and owners last until the next installation.
 */
#include "host/runtime/objects/FormMethods.h"

#include "host/runtime/objects/FormInstance.h"

namespace host {

FormMethods::ObjectMethods* FormMethods::methodsFor(std::string_view objectName, std::string_view methodName) {
    // An empty object name means the form itself.
    Object* object = objectName.empty() ? &form_.root() : form_.find(objectName);
    if (object == nullptr) {
        faults_.push_back("method " + std::string(methodName) + " for an object the form does not have: " +
                          std::string(objectName));
        return nullptr;
    }
    ObjectMethods* methods = &byObject_[object];
    // The map does not move its elements when it grows, so this pointer stays good as other
    // objects get entries.
    if (object == &form_.root()) formMethods_ = methods;
    return methods;
}

const FormMethods::ObjectMethods* FormMethods::methodsOf(const Object& object) const {
    // The form's own methods are asked for every event, as the pre-filter.
    if (&object == &form_.root()) return formMethods_;
    auto found = byObject_.find(&object);
    return found != byObject_.end() ? &found->second : nullptr;
}

// The last-asked pointers lead into ownersByTarget_, so they must be cleared together with it.
// lastCustomName_ may stay, since a null subject matches no object.
void FormMethods::forgetOwners() {
    ownersByTarget_.clear();
    lastTarget_ = nullptr;
    lastOwners_ = nullptr;
    lastCustomSubject_ = nullptr;
    lastCustomOwner_ = nullptr;
}

template <class Slot>
void FormMethods::replace(Slot& slot, Slot method) {
    // The old method may be the one now running, called by reference. Destroying it here would
    // free what it captured under its feet.
    if (slot != nullptr) replaced_.push_back(std::move(slot));
    slot = std::move(method);
}

FormMethods::KnownOwners* FormMethods::knownOwnersOf(const Object& target) const {
    if (lastTarget_ == &target) return lastOwners_;
    auto found = ownersByTarget_.find(&target);
    // A miss is not kept as the last target, because rememberOwner may file an entry for it right
    // afterwards.
    if (found == ownersByTarget_.end()) return nullptr;
    lastTarget_ = &target;
    // The map's entries stay in place until forgetOwners clears it, and the cache with it.
    lastOwners_ = const_cast<KnownOwners*>(&found->second);
    return lastOwners_;
}

void FormMethods::onEvent(std::string_view objectName, std::string_view eventName, EventMethod method) {
    ObjectMethods* methods = methodsFor(objectName, eventName);
    if (methods == nullptr) return;
    auto installed = std::make_shared<const EventMethod>(std::move(method));
    if (const EventKind kind = eventKindOf(eventName); kind != EventKind::other) {
        EventMethodSlot& slot = methods->events[static_cast<std::size_t>(kind)];
        // Counts objects with a method of this kind, so a replacement must not count again.
        // objectsHaveMethodsFor compares this number with 1 when the form has such a method
        // itself.
        if (slot == nullptr) ++methodsOfKind_[static_cast<std::size_t>(kind)];
        replace(slot, std::move(installed));
    } else if (EventMethodSlot* slot = methods->otherEvents.find(eventName)) {
        replace(*slot, std::move(installed));
    } else {
        methods->otherEvents.set(eventName, std::move(installed));
    }
    // A filed owner may point to the method just replaced, or state that nothing handles the
    // event, which may no longer hold.
    forgetOwners();
}

void FormMethods::onCustom(std::string_view objectName, std::string_view methodName, CustomMethod method) {
    ObjectMethods* methods = methodsFor(objectName, methodName);
    if (methods == nullptr) return;
    auto installed = std::make_shared<const CustomMethod>(std::move(method));
    if (auto* slot = methods->custom.find(methodName))
        replace(*slot, std::move(installed));
    else
        methods->custom.set(methodName, std::move(installed));
    forgetOwners();
}

const EventMethod* FormMethods::eventMethod(const Object& object, const Event& event) const {
    // Events of kind other differ by name alone, so they are looked up by it.
    if (event.kind() == EventKind::other) return eventMethod(object, event.name());
    const ObjectMethods* methods = methodsOf(object);
    return methods != nullptr ? methods->events[static_cast<std::size_t>(event.kind())].get() : nullptr;
}

void FormMethods::onClockTimer(std::string_view objectName, EventMethod method) {
    onEvent(objectName, "timer", std::move(method));
    Object* object = objectName.empty() ? &form_.root() : form_.find(objectName);
    // onEvent has already recorded the fault for an unknown name.
    if (object == nullptr) return;
    // Shares the installed method itself, so that timerOnlyShowsTheTime can tell by its address
    // whether it is still in place.
    if (const EventMethodSlot* installed = eventSlot(*object, "timer")) clockTimers_[object] = *installed;
}

bool FormMethods::timerOnlyShowsTheTime(const Object& object) const {
    // A timer method on the form sees the event before the object does, so more than showing the
    // time may happen. For the form's own timer this does not apply.
    if (&object != &form_.root() && eventMethod(form_.root(), "timer") != nullptr) return false;
    auto clock = clockTimers_.find(&object);
    // A later onEvent for the timer puts another method in the slot and the addresses differ. The
    // share held in clockTimers_ keeps the old address from being used again.
    return clock != clockTimers_.end() && clock->second.get() == eventMethod(object, "timer");
}

// For a known kind the slot is returned even when it is empty; for another name the result is null
// when nothing was filed. Callers must check both the pointer and what it holds.
const FormMethods::EventMethodSlot* FormMethods::eventSlot(const Object& object, std::string_view eventName) const {
    const ObjectMethods* methods = methodsOf(object);
    if (methods == nullptr) return nullptr;
    if (const EventKind kind = eventKindOf(eventName); kind != EventKind::other)
        return &methods->events[static_cast<std::size_t>(kind)];
    return methods->otherEvents.find(eventName);
}

const EventMethod* FormMethods::eventMethod(const Object& object, std::string_view eventName) const {
    const EventMethodSlot* slot = eventSlot(object, eventName);
    return slot != nullptr ? slot->get() : nullptr;
}

const CustomMethod* FormMethods::customMethod(const Object& object, std::string_view methodName) const {
    const ObjectMethods* methods = methodsOf(object);
    if (methods == nullptr) return nullptr;
    const auto* method = methods->custom.find(methodName);
    return method != nullptr ? method->get() : nullptr;
}

const FormMethods::MethodOwner* FormMethods::knownOwner(const Object& target, EventKind kind) const {
    if (kind == EventKind::other) return nullptr;
    const KnownOwners* known = knownOwnersOf(target);
    // Null means the owner has not been worked out yet. An owner filed with no object is a real
    // answer: nothing handles the event.
    if (known == nullptr || !known->known[static_cast<std::size_t>(kind)]) return nullptr;
    return &known->owners[static_cast<std::size_t>(kind)];
}

void FormMethods::rememberOwner(const Object& target, EventKind kind, MethodOwner owner) {
    if (kind == EventKind::other) return;
    // If the target is also the last one asked for, lastOwners_ points to this same entry and sees
    // the addition.
    KnownOwners& known = ownersByTarget_[&target];
    known.known[static_cast<std::size_t>(kind)] = true;
    known.owners[static_cast<std::size_t>(kind)] = std::move(owner);
}

const FormMethods::CustomOwner* FormMethods::knownCustomOwner(const Object& subject, std::string_view methodName) const {
    // The name is compared exactly as written. Another letter case just falls through to the
    // search in the filed owners.
    if (lastCustomSubject_ == &subject && lastCustomName_ == methodName) return lastCustomOwner_;
    const KnownOwners* known = knownOwnersOf(subject);
    const CustomOwner* owner = known != nullptr ? known->custom.find(methodName) : nullptr;
    // A miss is not kept, so an owner filed after it is found at the next call.
    if (owner != nullptr) {
        // Filed owners stay in place until forgetOwners drops them and this with them.
        lastCustomSubject_ = &subject;
        lastCustomName_.assign(methodName);
        lastCustomOwner_ = owner;
    }
    return owner;
}

void FormMethods::rememberCustomOwner(const Object& subject, std::string_view methodName, CustomOwner owner) {
    // Shares the entry with the subject's event owners, so forgetOwners drops both at once.
    ownersByTarget_[&subject].custom.set(methodName, std::move(owner));
}

}  // namespace host

/*
 * Fills in an event and keeps each object it concerns, except the running one, both as a weak
 * reference and as a plain pointer. The weak one tells whether the object still lives, the plain
 * one names it; the setters must change both together, and null empties both.
 */
#include "host/runtime/input/EventAccess.h"

#include "host/runtime/objects/ObjectAccess.h"

namespace host {

namespace {
std::weak_ptr<Object> weakOf(Object* object) {
    return object != nullptr ? object->weak_from_this() : std::weak_ptr<Object>();
}
}  // namespace

void EventAccess::setTarget(Event& event, Object* target) {
    event.target_ = weakOf(target);
    event.targetObject_ = target;
}

// The order matters: isReachable reads the object, so expired must rule out a freed one first. A
// living target that can no longer be reached counts as none.
Object* EventAccess::target(const Event& event) {
    Object* target = event.targetObject_;
    return target != nullptr && !event.target_.expired() && isReachable(*target) ? target : nullptr;
}

void EventAccess::setRunning(Event& event, Object* running) { event.running_ = running; }

void EventAccess::setObjectHit(MouseEvent& event, Object* hit) {
    event.hit_ = weakOf(hit);
    event.hitObject_ = hit;
}

void EventAccess::setButtons(MouseEvent& event, bool leftDown, bool rightDown, bool shiftDown) {
    event.leftDown_ = leftDown;
    event.rightDown_ = rightDown;
    event.shiftDown_ = shiftDown;
}

void EventAccess::setKey(KeyEvent& event, int vCharCode, std::string character, KeyModifiers modifiers) {
    event.vCharCode_ = vCharCode;
    event.character_ = std::move(character);
    event.modifiers_ = modifiers;
}

void EventAccess::setDestination(MoveEvent& event, Object* destination) {
    event.destination_ = weakOf(destination);
    event.destinationObject_ = destination;
}

}  // namespace host

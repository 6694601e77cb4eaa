/*
 * Writes the host's data into events and reads the target back. Objects are stored as weak
 * references, so an event that outlives its form neither keeps the objects alive nor leads to
 * freed ones.
 */
#include "host/runtime/EventAccess.h"

#include "host/runtime/ObjectAccess.h"

namespace host {

namespace {
std::weak_ptr<Object> weakOf(Object* object) {
    // weak_from_this gives an empty reference for an object that no shared_ptr owns.
    return object != nullptr ? object->weak_from_this() : std::weak_ptr<Object>();
}
}  // namespace

void EventAccess::setTarget(Event& event, Object* target) { event.target_ = weakOf(target); }

// Null when the target is freed or no longer reachable. The pointer returned does not keep the
// object alive.
Object* EventAccess::target(const Event& event) {
    std::shared_ptr<Object> target = event.target_.lock();
    return target != nullptr && isReachable(*target) ? target.get() : nullptr;
}

void EventAccess::setRunning(Event& event, Object* running) { event.running_ = weakOf(running); }

void EventAccess::setObjectHit(MouseEvent& event, Object* hit) { event.hit_ = weakOf(hit); }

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

void EventAccess::setDestination(MoveEvent& event, Object* destination) { event.destination_ = weakOf(destination); }

}  // namespace host

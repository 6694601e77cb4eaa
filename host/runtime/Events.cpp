// The events as methods see them.

#include "host/api/Events.h"

#include "host/api/Text.h"
#include "host/runtime/Dispatcher.h"
#include "host/runtime/EventAccess.h"
#include "host/runtime/ObjectAccess.h"
#include "host/runtime/Runtime.h"

namespace host {

namespace {

constexpr std::string_view eventNames[eventKindCount] = {
    "open",       "close",       "mouseDown", "mouseUp",   "mouseClick", "mouseRightDown",
    "mouseRightUp", "mouseEnter", "mouseExit", "keyPhysical", "action",   "depart",
    "canArrive",  "arrive",      "setFocus",  "timer",     "pushButton",
};

UIObject handleOn(Host* host, const std::weak_ptr<Object>& object) {
    std::shared_ptr<Object> locked = object.lock();
    if (host == nullptr) return {};
    return ObjectAccess::handle(*host, locked != nullptr && isReachable(*locked) ? locked.get() : nullptr);
}
}  // namespace

EventKind eventKindOf(std::string_view name) {
    for (std::size_t kind = 0; kind < eventKindCount; ++kind)
        if (equalsNoCase(eventNames[kind], name)) return static_cast<EventKind>(kind);
    return EventKind::other;
}

std::string_view eventNameOf(EventKind kind) {
    return kind == EventKind::other ? std::string_view() : eventNames[static_cast<std::size_t>(kind)];
}

UIObject Event::getTarget() const { return handleOn(host_, target_); }

bool Event::isTargetSelf() const {
    std::shared_ptr<Object> target = target_.lock();
    return target != nullptr && target == running_.lock();
}

void Event::doDefault() {
    if (Runtime* runtime = runtimeOf(host_))
        runtime->dispatcher().runDefaultNow(*this);
    else
        defaultDone_ = true;
}

UIObject MouseEvent::getObjectHit() const { return handleOn(EventAccess::hostOf(*this), hit_); }

UIObject MoveEvent::getDestination() const { return handleOn(EventAccess::hostOf(*this), destination_); }

}  // namespace host

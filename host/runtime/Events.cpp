// The events as methods see them.

#include "host/api/Events.h"

#include <array>

#include "host/api/Text.h"
#include "host/runtime/input/Dispatcher.h"
#include "host/runtime/input/EventAccess.h"
#include "host/runtime/objects/ObjectAccess.h"
#include "host/runtime/Runtime.h"

namespace host {

namespace {

// Without a host the handle is empty; with one, a gone or unreachable object gives a handle that
// has the host but no object.
UIObject handleOn(Host* host, const std::weak_ptr<Object>& reference, Object* object) {
    if (host == nullptr) return {};
    // isReachable works on the object itself, so null and expired references must be ruled out
    // before it runs.
    const bool reachable = object != nullptr && !reference.expired() && isReachable(*object);
    return reachable ? ObjectAccess::handle(*host, reference, object) : UIObject(*host);
}
}  // namespace

EventKind eventKindOf(std::string_view name) {
    for (const EventFacts& facts : eventTable)
        if (equalsNoCase(facts.name, name)) return facts.kind;
    return EventKind::other;
}

const std::string& eventNameOf(EventKind kind) {
    // The names as texts, made once: every event of a kind answers with the same one.
    static const auto names = [] {
        std::array<std::string, eventKindCount + 1> texts;
        // Each text is stored at its table index and read back by the kind's number, so eventTable
        // must list the kinds in the order of their numbers. The one slot beyond the table stays
        // an empty text.
        for (std::size_t index = 0; index < eventKindCount; ++index) texts[index] = std::string(eventTable[index].name);
        return texts;
    }();
    return names[static_cast<std::size_t>(kind)];
}

UIObject Event::getTarget() const { return handleOn(host_, target_, targetObject_); }

bool Event::isTargetSelf() const {
    // The expired check keeps a destroyed target from matching a new object at the same address.
    return targetObject_ != nullptr && !target_.expired() && targetObject_ == running_;
}

void Event::doDefault() {
    // Without a runtime there is no dispatcher to run the default action, so only the flag is set.
    if (Runtime* runtime = runtimeOf(host_))
        runtime->dispatcher().runDefaultNow(*this);
    else
        defaultDone_ = true;
}

UIObject MouseEvent::getObjectHit() const { return handleOn(EventAccess::hostOf(*this), hit_, hitObject_); }

UIObject MoveEvent::getDestination() const {
    return handleOn(EventAccess::hostOf(*this), destination_, destinationObject_);
}

}  // namespace host

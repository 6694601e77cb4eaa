#include "host/runtime/FocusMoves.h"

#include <memory>
#include <vector>

#include "host/runtime/input/Dispatcher.h"
#include "host/runtime/input/EventAccess.h"
#include "host/runtime/input/FieldEditing.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/Runtime.h"

namespace host {

namespace {

void raiseMove(Runtime& runtime, FormInstance& form, Object& target, Object& destination, MoveEvent& event) {
    EventAccess::setDestination(event, &destination);
    runtime.dispatcher().deliver(form, target, event);
}

}  // namespace

bool moveFocus(Runtime& runtime, FormInstance& form, Object& destination) {
    if (form.isClosed() || destination.form() != &form) return false;
    if (form.focus() == &destination) return true;

    if (Object* departing = form.focus()) {
        MoveEvent depart(runtime, EventKind::depart);
        raiseMove(runtime, form, *departing, destination, depart);
        if (form.isClosed()) return false;
    }

    MoveEvent canArrive(runtime, EventKind::canArrive);
    raiseMove(runtime, form, destination, destination, canArrive);
    if (form.isClosed()) return false;
    if (canArrive.errorCode() == cannotArrive) {
        runtime.observer().arrivalRefused(form, destination.name());
        return false;
    }

    Object* departed = form.focus();
    form.setFocus(&destination);
    destination.markChanged();
    destination.setCursorToReveal(true);
    if (departed != nullptr) {
        endEditHistory(*departed);
        if (departed->is(ObjectClass::field)) leaveMemoView(*departed);
    }
    MoveEvent arrive(runtime, EventKind::arrive);
    raiseMove(runtime, form, destination, destination, arrive);
    if (form.isClosed()) return false;
    if (form.methods().anyMethodFor(EventKind::setFocus)) {
        GenericEvent setFocus(runtime, EventKind::setFocus);
        runtime.dispatcher().deliver(form, destination, setFocus);
        if (form.isClosed()) return false;
    }
    runtime.observer().focusMoved(form, destination.name());
    return form.focus() == &destination;
}

bool moveFocusAlong(Runtime& runtime, FormInstance& form, FocusDirection direction) {
    std::vector<Object*> order = form.objectsInContainmentOrder();
    const auto count = static_cast<std::ptrdiff_t>(order.size());
    std::ptrdiff_t start = -1;
    for (std::ptrdiff_t index = 0; index < count; ++index)
        if (order[index] == form.focus()) start = index;
    if (start < 0) start = direction == FocusDirection::forward ? -1 : count;
    const std::ptrdiff_t step = direction == FocusDirection::forward ? 1 : -1;

    for (std::ptrdiff_t offset = 1; offset <= count; ++offset) {
        std::ptrdiff_t index = ((start + step * offset) % count + count) % count;
        Object* candidate = order[index];
        if (candidate == form.focus()) return false;  // round the form and back: nothing else takes it
        if (!candidate->tabStop()) continue;
        if (moveFocus(runtime, form, *candidate)) return true;
        if (form.isClosed()) return false;
    }
    return false;
}

}  // namespace host

#include "library/events/FocusMoves.h"

#include <optional>
#include <string>

#include "host/api/Constants.h"
#include "host/api/Text.h"
#include "library/events/FocusLooks.h"
#include "library/items/ItemNames.h"
#include "library/items/OvxEvent.h"
#include "library/items/Painting.h"

// Keeps the library's focus record and the focus looks in step with the host's focus. Moves
// that the mouse and keyboard steps started are registered before their moveTo, so both
// departure and arrival find the record naming the destination and leave the pending batch
// alone.

namespace olva {

namespace {

constexpr const char* arriveNotDueToMouse = "arrive, not due to mouse";
constexpr std::int32_t arriveNotePause = 800;

enum class MoveWord { depart, canArrive, arrive, other };

MoveWord moveWordOf(std::string_view eventType) {
    // The glue passes the words as the events are spelled: those are known at once.
    if (eventType == "depart") return MoveWord::depart;
    if (eventType == "canArrive") return MoveWord::canArrive;
    if (eventType == "arrive") return MoveWord::arrive;
    // Any other spelling is told apart by its first letter, then compared whole.
    const char first = eventType.empty() ? '\0' : static_cast<char>(eventType.front() | 0x20);
    if (first == 'd' && host::equalsNoCase(eventType, "depart")) return MoveWord::depart;
    if (first == 'c' && host::equalsNoCase(eventType, "canarrive")) return MoveWord::canArrive;
    if (first == 'a' && host::equalsNoCase(eventType, "arrive")) return MoveWord::arrive;
    return MoveWord::other;
}

// One move event: its working record and the records of its form and destination.
struct MoveStep {
    OvxEvent info;
    FormRecord& form;
    ObjectRecord* destination = nullptr;
};

// Any bitmap is taken for an item here.
bool correctMove(const ObjectRecord* destination) { return destination != nullptr && destination->isBitmap; }

// The focus arrives at an item Y that nobody registered: Y takes the record, and in a
// push-button group also the group's active entry from the button that had it.
void registerArrivingItem(Instance& lib, MoveStep& step, ObjectRecord& arriving) {
    const bool latches = arriving.reading.latches;
    step.form.focus = &arriving;
    ObjectRecord* group = arriving.container;  // a bitmap always stands in a container
    ObjectRecord* active = group != nullptr ? group->active : nullptr;
    if (active != nullptr) batch(lib, *active, lookOf(false, latches && active != &arriving));
    batch(lib, arriving, lookOf(true, latches && active == &arriving));
    if (!latches && group != nullptr) setActive(*group, arriving);
}

// The focus leaves the items for something else: a push-button group keeps no active entry.
void releaseFocus(Instance& lib, MoveStep& step, ObjectRecord& departing) {
    if (!departing.reading.latches) {
        if (ObjectRecord* group = groupOfItem(lib, departing)) group->active = nullptr;
    }
    step.form.focus = nullptr;
}

void departing(Instance& lib, MoveStep& step) {
    ObjectRecord* departingItem = step.form.focus;
    if (departingItem == nullptr) return;
    if (sameName(step.destination, *departingItem)) return;
    emptyBatch(lib);
    batch(lib, *departingItem, lookWithoutFocus(lib, *departingItem));
    if (destinationIsOvx(lib, step.info))
        registerArrivingItem(lib, step, *recordOf(lib, step.form, step.info.destination));
    else
        releaseFocus(lib, step, *departingItem);
    setAllBmps(lib);
}

void arriving(Instance& lib, MoveStep& step) {
    ObjectRecord& target = *step.destination;
    ObjectRecord* registered = step.form.focus;
    if (registered != nullptr && sameName(registered, target)) return;
    fillGroupContext(lib, step.info, step.form, &target);
    if (registered != nullptr) {
        lib.host.message(arriveNotDueToMouse);
        lib.host.sleep(arriveNotePause);
        lib.host.message("");
        emptyBatch(lib);
        batch(lib, *registered, lookWithoutFocus(lib, *registered));
    }
    step.form.focus = &target;
    const bool on = target.reading.latches && step.info.group->active == &target;
    batch(lib, target, lookOf(true, on));
    setAllBmps(lib);
}

// canArrive: items without tab stop are kept from the focus. The destination is an item, or
// lies in one, when its name reads (targetIsOvx); the item's tab stop decides.
bool canArrive(Instance& lib, ObjectRecord* destination, host::MoveEvent& eventInfo) {
    ObjectRecord* item = itemOfRecord(destination);
    if (item == nullptr || item->reading.mode == 0) return false;
    if (!hasTabStop(lib, *item)) eventInfo.setErrorCode(host::cannotArrive);
    return true;
}

// The item that a press is moving the focus to, when the event is about it and the press's
// registration still stands.
ObjectRecord* pressedDestination(const Instance& lib, const host::UIObject& destination) {
    ObjectRecord* item = lib.movingTo;
    if (item == nullptr || item->form.focus != item) return nullptr;
    const void* identity = destination.identity();
    return identity != nullptr && item->handle.identity() == identity ? item : nullptr;
}

// The move of a press, answered as the steps below answer it: the press registered the focus
// first, so departure and arrival find the record already naming the item and change nothing.
std::optional<bool> answerPressedMove(Instance& lib, ObjectRecord& item, MoveWord word, host::MoveEvent& eventInfo) {
    if (word == MoveWord::other) return std::nullopt;
    if (word == MoveWord::depart) return true;
    if (!correctMove(&item)) return false;
    return word == MoveWord::canArrive ? canArrive(lib, &item, eventInfo) : true;
}

}  // namespace

bool anyMove(Instance& lib, host::MoveEvent& eventInfo, std::string_view eventType) {
    if (!lib.olvaInitOkay) return false;
    const MoveWord word = moveWordOf(eventType);
    const host::UIObject destination = eventInfo.getDestination();
    if (ObjectRecord* pressed = pressedDestination(lib, destination))
        if (const std::optional<bool> answer = answerPressedMove(lib, *pressed, word, eventInfo)) return *answer;
    MoveStep step{{}, callingForm(lib)};
    OvxEvent& ovxInfo = step.info;
    ovxInfo.target = destination;
    ovxInfo.destination = destination;
    ovxInfo.form = step.form.key;
    step.destination = recordOf(lib, step.form, destination);
    if (word == MoveWord::depart) {
        ovxInfo.eventType = "depart";
        departing(lib, step);
        return true;
    }
    if (!correctMove(step.destination)) return false;
    if (word == MoveWord::canArrive) {
        ovxInfo.eventType = "canarrive";
        return canArrive(lib, step.destination, eventInfo);
    }
    if (word == MoveWord::arrive) {
        ovxInfo.eventType = "arrive";
        arriving(lib, step);
        return true;
    }
    lib.host.message("ovxMove: unrecognised eventType - " + host::lower(eventType));
    return true;
}

}  // namespace olva

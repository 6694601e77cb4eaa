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

std::string formKeyOf(const OvxEvent& ovxInfo) { return formKeyText(*ovxInfo.form); }

std::optional<std::string> focusedName(const Instance& lib, const OvxEvent& ovxInfo) {
    const std::string* focused = lib.inFocusUio.find(formKeyOf(ovxInfo));
    if (focused == nullptr) return std::nullopt;
    return *focused;
}

// Any bitmap is taken for an item here.
bool correctMove(const OvxEvent& ovxInfo) { return ovxInfo.destination.className() == "Bitmap"; }

// The group context comes from the destination; only an arrival that changes the record needs it.
void fillMoveContext(Instance& lib, OvxEvent& ovxInfo) {
    ovxInfo.containerName = ovxInfo.destination.containerName();
    ovxInfo.fullContainerName = groupKey(*ovxInfo.form, *ovxInfo.containerName);
    const std::string* active = lib.activeItm.find(*ovxInfo.fullContainerName);
    ovxInfo.currentActive = active != nullptr ? *active : ovxInfo.destination.name();
}

// The focus arrives at an item Y that nobody registered: Y takes the record, and in a
// push-button group also the group's active entry from the button that had it.
void registerArrivingItem(Instance& lib, OvxEvent& ovxInfo) {
    const host::UIObject arriving = ovxInfo.destination;
    const std::string arrivingName = arriving.name();
    const std::string arrivingGroup = groupKey(*ovxInfo.form, arriving.containerName());
    const bool latches = isLatchable(lib, arrivingName);
    lib.inFocusUio.set(formKeyOf(ovxInfo), arrivingName);
    if (const std::string* entry = lib.activeItm.find(arrivingGroup)) {
        const std::string activeName = *entry;
        const bool stayOn = latches && !host::equalsNoCase(activeName, arrivingName);
        batch(lib, activeName, lookOf(false, stayOn));
    }
    batch(lib, arrivingName, lookOf(true, latches && isActiveItemOf(lib, arrivingGroup, arrivingName)));
    if (!latches) lib.activeItm.set(arrivingGroup, arrivingName);
}

// The focus leaves the items for something else: a push-button group keeps no active entry.
void releaseFocus(Instance& lib, OvxEvent& ovxInfo, const std::string& departingName) {
    if (!isLatchable(lib, departingName)) {
        if (const auto departingGroup = groupKeyOfItem(lib, *ovxInfo.form, departingName))
            lib.activeItm.removeItem(*departingGroup);
    }
    lib.inFocusUio.removeItem(formKeyOf(ovxInfo));
}

void departing(Instance& lib, OvxEvent& ovxInfo) {
    const auto departingName = focusedName(lib, ovxInfo);
    if (!departingName) return;
    if (host::equalsNoCase(*departingName, ovxInfo.destination.name())) return;
    emptyBatch(lib);
    batch(lib, *departingName, lookWithoutFocus(lib, *ovxInfo.form, *departingName));
    if (destinationIsOvx(lib, ovxInfo))
        registerArrivingItem(lib, ovxInfo);
    else
        releaseFocus(lib, ovxInfo, *departingName);
    setAllBmps(lib);
}

void arriving(Instance& lib, OvxEvent& ovxInfo) {
    const std::string targetName = ovxInfo.target.name();
    const auto registered = focusedName(lib, ovxInfo);
    if (registered && host::equalsNoCase(*registered, targetName)) return;
    fillMoveContext(lib, ovxInfo);
    if (registered) {
        lib.host.message(arriveNotDueToMouse);
        lib.host.sleep(arriveNotePause);
        lib.host.message("");
        emptyBatch(lib);
        batch(lib, *registered, lookWithoutFocus(lib, *ovxInfo.form, *registered));
    }
    lib.inFocusUio.set(formKeyOf(ovxInfo), targetName);
    const bool on = isLatchable(lib, targetName) && isActiveItemOf(lib, *ovxInfo.fullContainerName, targetName);
    batch(lib, targetName, lookOf(true, on));
    setAllBmps(lib);
}

// canArrive: items without tab stop are kept from the focus.
bool canArrive(Instance& lib, OvxEvent& ovxInfo, host::MoveEvent& eventInfo) {
    if (!targetIsOvx(lib, ovxInfo)) return false;
    if (!hasOvxTabStop(lib, ovxInfo)) eventInfo.setErrorCode(host::cannotArrive);
    return true;
}

}  // namespace

bool anyMove(Instance& lib, host::MoveEvent& eventInfo, std::string_view eventType) {
    if (!lib.olvaInitOkay) return false;
    OvxEvent ovxInfo;
    ovxInfo.target = eventInfo.getDestination();
    ovxInfo.destination = ovxInfo.target;
    ovxInfo.form = callingFormKey(lib);
    ovxInfo.eventType = host::lower(eventType);
    const std::string& word = *ovxInfo.eventType;

    if (word == "depart") {
        departing(lib, ovxInfo);
        return true;
    }
    if (!correctMove(ovxInfo)) return false;
    if (word == "canarrive") return canArrive(lib, ovxInfo, eventInfo);
    if (word == "arrive") {
        arriving(lib, ovxInfo);
        return true;
    }
    lib.host.message("ovxMove: unrecognised eventType - " + word);
    return true;
}

}  // namespace olva

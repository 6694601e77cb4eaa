#include "library/events/KeyboardHandling.h"

#include <optional>
#include <string>

#include "host/api/Constants.h"
#include "host/api/Text.h"
#include "library/events/FocusLooks.h"
#include "library/events/Navigation.h"
#include "library/groups/Notification.h"
#include "library/items/ItemNames.h"
#include "library/items/Painting.h"

// Keys, the push of an item in one step, the push of the default push button, and the generic
// and action entries. The notification runs the form's ovxOperate, which may call the library
// again; the steps after it read the tables afresh.

namespace olva {

namespace {

constexpr std::int16_t forwards = 1;
constexpr std::int16_t backwards = -1;

std::string formKeyOf(const OvxEvent& ovxInfo) { return formKeyText(*ovxInfo.form); }

// Makes the named item the context's target, with its own group: the key operates that item
// in its group, whichever object received the key (the item's label, when the host's focus
// rests there); false when it cannot be attached.
bool retarget(Instance& lib, OvxEvent& ovxInfo, const std::string& itemName) {
    host::UIObject item(lib.host);
    if (!item.attach(itemName)) return false;
    ovxInfo.target = item;
    setOvxMode(lib, ovxInfo);
    fillGroupContext(lib, ovxInfo);
    return true;
}

std::optional<std::string> entryOf(const host::DynArray<std::string>& table, const std::string& key) {
    const std::string* entry = table.find(key);
    if (entry == nullptr) return std::nullopt;
    return *entry;
}

// Enter: the focused item is operated and the focus steps on; with no item focused the shown
// default push button is pushed.
bool enterKey(Instance& lib, OvxEvent& ovxInfo) {
    if (const auto focused = entryOf(lib.inFocusUio, formKeyOf(ovxInfo))) {
        if (!retarget(lib, ovxInfo, *focused)) return false;
        btnDownUp(lib, ovxInfo);
        return moveOn(lib, forwards, ovxInfo);
    }
    const auto defaultName = entryOf(lib.defaultOvx, formKeyOf(ovxInfo));
    if (lib.defaultSet.contains(formKeyOf(ovxInfo)) && defaultName) {
        if (!retarget(lib, ovxInfo, *defaultName)) return false;
        return pushDefault(lib, ovxInfo);
    }
    return false;
}

// Space: the focused item is operated and keeps the focus.
bool spaceKey(Instance& lib, OvxEvent& ovxInfo) {
    const auto focused = entryOf(lib.inFocusUio, formKeyOf(ovxInfo));
    if (!focused || !retarget(lib, ovxInfo, *focused)) return false;
    return btnDownUp(lib, ovxInfo);
}

}  // namespace

bool anyKey(Instance& lib, host::KeyEvent& eventInfo) {
    if (!lib.olvaInitOkay) return false;
    OvxEvent ovxInfo;
    ovxInfo.target = eventInfo.getTarget();
    getMoreInfo1(lib, ovxInfo);
    if (eventInfo.vCharCode() == host::VK_Return) return enterKey(lib, ovxInfo);
    if (eventInfo.vCharCode() == host::VK_Space) return spaceKey(lib, ovxInfo);
    return false;
}

bool btnDownUp(Instance& lib, OvxEvent& ovxInfo) {
    const std::string formKey = formKeyOf(ovxInfo);
    const std::string groupKeyText = *ovxInfo.fullContainerName;
    const std::string targetName = ovxInfo.target.name();
    const bool latches = isLatchable(lib, targetName);

    emptyBatch(lib);
    const bool tabStop = hasOvxTabStop(lib, ovxInfo);
    if (tabStop) {
        if (const auto focused = entryOf(lib.inFocusUio, formKey))
            batch(lib, *focused, lookWithoutFocus(lib, *ovxInfo.form, *focused));
        lib.inFocusUio.set(formKey, targetName);
    }
    batch(lib, targetName, ovxDown);
    lib.ovxPressed.set(formKey, ovxInfo.target);
    if (tabStop) {
        if (!latches) lib.activeItm.set(groupKeyText, targetName);
        host::UIObject pressed = ovxInfo.target;
        pressed.moveTo();
    }
    setAllBmps(lib);
    emptyBatch(lib);

    initiateExternal(lib, ovxInfo);

    if (latches) {
        const auto active = entryOf(lib.activeItm, groupKeyText);
        if (active && !host::equalsNoCase(*active, targetName)) batch(lib, *active, lookOf(false, false));
    }
    const bool tabStopAfterwards = hasOvxTabStop(lib, ovxInfo);
    batch(lib, targetName, lookOf(tabStopAfterwards, latches));
    lib.activeItm.set(groupKeyText, targetName);
    lib.ovxPressed.removeItem(formKey);
    setAllBmps(lib);
    return true;
}

bool pushDefault(Instance& lib, OvxEvent& ovxInfo) {
    const std::string formKey = formKeyOf(ovxInfo);
    emptyBatch(lib);
    lib.ovxPressed.set(formKey, ovxInfo.target);
    const std::string defaultName = entryOf(lib.defaultOvx, formKey).value_or(ovxInfo.target.name());
    batch(lib, defaultName, ovxDown);
    setAllBmps(lib);

    initiateExternal(lib, ovxInfo);

    lib.ovxPressed.removeItem(formKey);
    batch(lib, entryOf(lib.defaultOvx, formKey).value_or(defaultName), lookOf(false, true));
    setAllBmps(lib);
    return true;
}

bool prePushButton(Instance& lib, OvxEvent& ovxInfo) {
    if (!correctOvx(lib, ovxInfo)) return false;
    setOvxMode(lib, ovxInfo);
    return btnDownUp(lib, ovxInfo);
}

bool anyEvent(Instance& lib, host::Event& eventInfo, std::string_view eventType) {
    if (!lib.olvaInitOkay) return false;
    OvxEvent ovxInfo;
    ovxInfo.eventType = host::lower(eventType);
    ovxInfo.target = eventInfo.getTarget();
    getMoreInfo1(lib, ovxInfo);
    if (*ovxInfo.eventType == "pushbutton") return prePushButton(lib, ovxInfo);
    return false;
}

bool anyAction(Instance& lib, host::ActionEvent& eventInfo) {
    if (!lib.olvaInitOkay) return false;
    OvxEvent ovxInfo;
    // An action aimed at an item's label is the item's: the move starts in the item's group.
    ovxInfo.target = itemOfObject(lib, eventInfo.getTarget()).value_or(eventInfo.getTarget());
    getMoreInfo1(lib, ovxInfo);
    switch (eventInfo.id()) {
        case host::fieldForward:
        case host::moveRight:
        case host::moveDown:
            return moveOn(lib, forwards, ovxInfo);
        case host::fieldBackward:
        case host::moveLeft:
        case host::moveUp:
            return moveOn(lib, backwards, ovxInfo);
        default:
            return false;
    }
}

}  // namespace olva

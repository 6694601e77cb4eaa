#include "library/events/KeyboardHandling.h"

#include "host/api/Constants.h"
#include "host/api/Text.h"
#include "library/events/FocusLooks.h"
#include "library/events/Navigation.h"
#include "library/events/PressHandling.h"
#include "library/groups/Notification.h"
#include "library/items/ItemNames.h"
#include "library/items/Painting.h"

// Keys, the push of an item in one step, the push of the default push button, and the generic
// and action entries. The notification runs the form's ovxOperate, which may call the library
// again; the steps after it read the form's record afresh.

namespace olva {

namespace {

constexpr std::int16_t forwards = 1;
constexpr std::int16_t backwards = -1;

// Makes the item the context's target, with its own group: the key operates that item in its
// group, whichever object received the key (the item's label, when the host's focus rests
// there); false when it cannot be attached.
bool retarget(Instance& lib, OvxEvent& ovxInfo, ObjectRecord& item) {
    if (!attachRecord(lib, item)) return false;
    ovxInfo.target = item.handle;
    ovxInfo.mode = item.reading.mode;
    fillGroupContext(lib, ovxInfo, formOfEvent(lib, ovxInfo), &item);
    return true;
}

// Enter: the focused item is operated and the focus steps on; with no item focused the shown
// default push button is pushed.
bool enterKey(Instance& lib, OvxEvent& ovxInfo) {
    FormRecord& form = formOfEvent(lib, ovxInfo);
    if (ObjectRecord* focused = form.focus) {
        if (!retarget(lib, ovxInfo, *focused)) return false;
        btnDownUp(lib, ovxInfo);
        return moveOn(lib, forwards, ovxInfo);
    }
    if (form.defaultShown && form.defaultButton != nullptr) {
        if (!retarget(lib, ovxInfo, *form.defaultButton)) return false;
        return pushDefault(lib, ovxInfo);
    }
    return false;
}

// Space: the focused item is operated and keeps the focus.
bool spaceKey(Instance& lib, OvxEvent& ovxInfo) {
    ObjectRecord* focused = formOfEvent(lib, ovxInfo).focus;
    if (focused == nullptr || !retarget(lib, ovxInfo, *focused)) return false;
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
    FormRecord& form = formOfEvent(lib, ovxInfo);
    ObjectRecord& group = *ovxInfo.group;
    ObjectRecord* target = targetOf(lib, ovxInfo);
    if (target == nullptr) target = &recordNamed(lib, form, "");
    const bool latches = target->reading.latches;
    emptyBatch(lib);
    pressItem(lib, form, group, *target);
    setAllBmps(lib);
    emptyBatch(lib);
    initiateExternal(lib, ovxInfo);
    if (latches && group.active != nullptr && group.active != target) batch(lib, *group.active, lookOf(false, false));
    batch(lib, *target, lookOf(hasTabStop(lib, *target), latches));
    setActive(group, *target);
    form.pressed = nullptr;
    setAllBmps(lib);
    return true;
}

bool pushDefault(Instance& lib, OvxEvent& ovxInfo) {
    FormRecord& form = formOfEvent(lib, ovxInfo);
    ObjectRecord* target = targetOf(lib, ovxInfo);
    if (target == nullptr) target = &recordNamed(lib, form, "");
    emptyBatch(lib);
    form.pressed = target;
    ObjectRecord& defaultButton = form.defaultButton != nullptr ? *form.defaultButton : *target;
    batch(lib, defaultButton, ovxDown);
    setAllBmps(lib);
    initiateExternal(lib, ovxInfo);
    form.pressed = nullptr;
    // The form's notification may have named another default meanwhile.
    batch(lib, form.defaultButton != nullptr ? *form.defaultButton : defaultButton, lookOf(false, true));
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
    ovxInfo.target = eventInfo.getTarget();
    getMoreInfo1(lib, ovxInfo);
    if (!host::equalsNoCase(eventType, "pushbutton")) return false;
    ovxInfo.eventType = "pushbutton";
    return prePushButton(lib, ovxInfo);
}

bool anyAction(Instance& lib, host::ActionEvent& eventInfo) {
    if (!lib.olvaInitOkay) return false;
    OvxEvent ovxInfo;
    // An action aimed at an item's label is the item's: the move starts in the item's group.
    ovxInfo.target = eventInfo.getTarget();
    if (ObjectRecord* item = itemOfRecord(recordOf(lib, callingForm(lib), ovxInfo.target))) ovxInfo.target = item->handle;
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

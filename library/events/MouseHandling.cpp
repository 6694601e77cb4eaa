#include "library/events/MouseHandling.h"

#include <string>

#include "host/api/Text.h"
#include "library/events/FocusLooks.h"
#include "library/events/KeyboardHandling.h"
#include "library/groups/Notification.h"
#include "library/items/ItemNames.h"
#include "library/items/Painting.h"

// The mouse half of the item state machine. A left press shows the pressed look and takes the
// focus; the release over the item operates it, elsewhere it puts the item back as it was.
// Steps that call moveTo or notify the form can re-enter the library, so they work on copies
// of the table entries they need, never on references into the tables.

namespace olva {

namespace {

std::string formKeyOf(const OvxEvent& ovxInfo) { return formKeyText(*ovxInfo.form); }

// The item under the form's left press; an unbound handle when there is none.
host::UIObject pressedItem(const Instance& lib, const OvxEvent& ovxInfo) {
    const host::UIObject* pressed = lib.ovxPressed.find(formKeyOf(ovxInfo));
    return pressed != nullptr ? *pressed : host::UIObject();
}

bool isBitmap(const host::UIObject& uio) { return uio.className() == "Bitmap"; }

// The container of an object, bound, or an unbound handle when it has none.
host::UIObject containerOf(Instance& lib, const host::UIObject& uio) {
    host::UIObject container(lib.host);
    if (!container.attach(uio.containerName())) container.detach();
    return container;
}

// Turns a press on an item's label into a press on the item; any bitmap counts as an item.
bool correctMouse(Instance& lib, OvxEvent& ovxInfo) {
    if (!isBitmap(ovxInfo.target)) {
        host::UIObject container = containerOf(lib, ovxInfo.target);
        if (!container.isAttached() || !isBitmap(container)) return false;
        ovxInfo.target = container;
    }
    if (ovxInfo.objectHit.isAttached() && !isBitmap(ovxInfo.objectHit)) {
        host::UIObject container = containerOf(lib, ovxInfo.objectHit);
        if (container.isAttached() && isBitmap(container)) ovxInfo.objectHit = container;
    }
    return true;
}

// A press on a push button hides the form's default push button, shown or not.
void resetDefaultOvx(Instance& lib, OvxEvent& ovxInfo) {
    if (const std::string* defaultName = lib.defaultOvx.find(formKeyOf(ovxInfo)))
        batch(lib, *defaultName, lookOf(false, false));
    lib.defaultSet.removeItem(formKeyOf(ovxInfo));
}

// The focus record moves to the target; the item that had it loses its focus look.
void setOvxFocus(Instance& lib, OvxEvent& ovxInfo) {
    if (const std::string* focused = lib.inFocusUio.find(formKeyOf(ovxInfo))) {
        const std::string focusedName = *focused;
        batch(lib, focusedName, lookWithoutFocus(lib, *ovxInfo.form, focusedName));
    }
    lib.inFocusUio.set(formKeyOf(ovxInfo), ovxInfo.target.name());
}

bool mausDown(Instance& lib, OvxEvent& ovxInfo) {
    const std::string targetName = ovxInfo.target.name();
    const bool latches = isLatchable(lib, targetName);
    if (!latches) resetDefaultOvx(lib, ovxInfo);
    const bool tabStop = hasOvxTabStop(lib, ovxInfo);
    if (tabStop) setOvxFocus(lib, ovxInfo);
    batch(lib, targetName, ovxDown);
    lib.ovxPressed.set(formKeyOf(ovxInfo), ovxInfo.target);
    if (tabStop) {
        if (!latches) lib.activeItm.set(*ovxInfo.fullContainerName, targetName);
        host::UIObject pressed = ovxInfo.target;
        pressed.moveTo();
    }
    setAllBmps(lib);
    return true;
}

// Release over the item: a tab latches on, a push button becomes its group's active item, and
// the form hears of it.
void operateOvxItem(Instance& lib, OvxEvent& ovxInfo, const host::UIObject& pressed) {
    const std::string groupKeyText = *ovxInfo.fullContainerName;
    const std::string targetName = ovxInfo.target.name();
    if (isLatchable(lib, targetName)) {
        if (const std::string* active = lib.activeItm.find(groupKeyText)) {
            const std::string activeName = *active;
            batch(lib, activeName, lookOf(false, false));
        }
    }
    lib.activeItm.set(groupKeyText, targetName);
    const bool tabStop = uioHasTabStop(lib, *ovxInfo.form, pressed);
    batch(lib, pressed.name(), lookOf(tabStop, isLatchable(lib, pressed.name())));
    initiateExternal(lib, ovxInfo);
}

// Release elsewhere: the item shows again what it showed before the press.
void restoreTab(Instance& lib, OvxEvent& ovxInfo, const host::UIObject& pressed) {
    const bool alreadyOn = isActiveLatchedItem(lib, *ovxInfo.form, pressed.name());
    const bool tabStop = uioHasTabStop(lib, *ovxInfo.form, pressed);
    batch(lib, pressed.name(), lookOf(tabStop, alreadyOn));
}

bool mausUp(Instance& lib, OvxEvent& ovxInfo) {
    const host::UIObject pressed = pressedItem(lib, ovxInfo);
    if (sameName(ovxInfo.objectHit, pressed))
        operateOvxItem(lib, ovxInfo, pressed);
    else
        restoreTab(lib, ovxInfo, pressed);
    lib.ovxPressed.removeItem(formKeyOf(ovxInfo));
    setAllBmps(lib);
    return true;
}

// The pointer left the pressed item with the button held: the look a release would restore.
bool mausExit(Instance& lib, OvxEvent& ovxInfo) {
    const host::UIObject pressed = pressedItem(lib, ovxInfo);
    const bool on = isLatchable(lib, pressed.name()) &&
                    isActiveItemOf(lib, *ovxInfo.fullContainerName, pressed.name());
    batch(lib, pressed.name(), lookOf(hasOvxTabStop(lib, ovxInfo), on));
    setAllBmps(lib);
    return true;
}

// The pointer came back over the pressed item.
bool mausEnter(Instance& lib, OvxEvent& ovxInfo) {
    batch(lib, pressedItem(lib, ovxInfo).name(), ovxDown);
    setAllBmps(lib);
    return true;
}

bool mausRightDown(Instance& lib, OvxEvent& ovxInfo) {
    lib.mausRightPressed.set(formKeyOf(ovxInfo), ovxInfo.target);
    return true;
}

bool mausRightUp(Instance& lib, OvxEvent& ovxInfo) {
    const host::UIObject* entry = lib.mausRightPressed.find(formKeyOf(ovxInfo));
    if (entry == nullptr) return false;
    const host::UIObject rightPressed = *entry;
    lib.mausRightPressed.removeItem(formKeyOf(ovxInfo));
    if (sameName(ovxInfo.objectHit, rightPressed)) notifyRightClick(lib, ovxInfo.objectHit);
    return true;
}

// The host's completed click: the whole press and release in one step.
bool mausClick(Instance& lib, OvxEvent& ovxInfo) { return btnDownUp(lib, ovxInfo); }

bool dispatchMouse(Instance& lib, OvxEvent& ovxInfo) {
    const std::string& word = *ovxInfo.eventType;
    if (word == "down") return mausDown(lib, ovxInfo);
    if (word == "click") return mausClick(lib, ovxInfo);
    if (word == "rightdown") return mausRightDown(lib, ovxInfo);
    if (word == "rightup") return mausRightUp(lib, ovxInfo);
    if (!lib.ovxPressed.contains(formKeyOf(ovxInfo))) return false;
    if (word == "up") return mausUp(lib, ovxInfo);
    if (!sameName(ovxInfo.target, pressedItem(lib, ovxInfo))) return false;
    if (word == "exit") return mausExit(lib, ovxInfo);
    if (word == "enter") return mausEnter(lib, ovxInfo);
    return false;
}

}  // namespace

bool anyMouse(Instance& lib, host::MouseEvent& eventInfo, std::string_view eventType) {
    OvxEvent ovxInfo;
    ovxInfo.eventType = host::lower(eventType);
    ovxInfo.target = eventInfo.getTarget();
    ovxInfo.objectHit = eventInfo.getObjectHit();
    if (!correctMouse(lib, ovxInfo)) return false;
    setOvxMode(lib, ovxInfo);
    getMoreInfo1(lib, ovxInfo);
    emptyBatch(lib);
    return dispatchMouse(lib, ovxInfo);
}

bool isInOut4olva(Instance& lib, host::MouseEvent& eventInfo) {
    if (!eventInfo.isLeftDown()) return false;
    OvxEvent ovxInfo;
    ovxInfo.form = callingFormKey(lib);
    const host::UIObject pressed = pressedItem(lib, ovxInfo);
    if (!lib.ovxPressed.contains(formKeyOf(ovxInfo))) return false;
    ovxInfo.target = eventInfo.getTarget();
    ovxInfo.objectHit = eventInfo.getObjectHit();
    if (!sameName(ovxInfo.target, pressed)) return false;
    ovxInfo.containerName = ovxInfo.target.containerName();
    ovxInfo.fullContainerName = groupKey(*ovxInfo.form, *ovxInfo.containerName);
    const bool overItem = sameName(ovxInfo.objectHit, ovxInfo.target) ||
                          host::equalsNoCase(ovxInfo.objectHit.containerName(), pressed.fullName());
    return overItem ? mausEnter(lib, ovxInfo) : mausExit(lib, ovxInfo);
}

}  // namespace olva

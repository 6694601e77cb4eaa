#include "library/events/Navigation.h"

#include <optional>
#include <string>

#include "host/api/Text.h"
#include "host/api/UIObject.h"
#include "library/events/FocusLooks.h"
#include "library/items/ItemNames.h"
#include "library/items/Painting.h"

// Moving the library's focus, and the host's, to the next or previous item with tab stop in
// the focused item's group, or letting it leave the group at either end.

namespace olva {

namespace {

std::string formKeyOf(const OvxEvent& ovxInfo) { return formKeyText(*ovxInfo.form); }

std::optional<std::string> focusedName(const Instance& lib, const OvxEvent& ovxInfo) {
    const std::string* focused = lib.inFocusUio.find(formKeyOf(ovxInfo));
    if (focused == nullptr) return std::nullopt;
    return *focused;
}

// Walks from the focused item through its container's order, one neighbour at a time, and
// gives the first item with tab stop; the empty name past the end.
template <class Step>
std::string firstItemWithTabStop(Instance& lib, const OvxEvent& ovxInfo, const std::string& startName,
                                 Step neighbour) {
    host::UIObject current(lib.host);
    if (!current.attach(startName)) return {};
    for (std::string name = neighbour(current); !name.empty(); name = neighbour(current)) {
        if (!current.attach(name)) return {};
        if (uioIsOvx(lib, current) && uioHasTabStop(lib, *ovxInfo.form, current)) return current.name();
    }
    return {};
}

bool isFirstOfItsContainer(Instance& lib, const std::string& itemName) {
    host::UIObject item(lib.host);
    host::UIObject container(lib.host);
    if (!item.attach(itemName) || !container.attach(item.containerName())) return false;
    return host::equalsNoCase(container.first(), item.name());
}

}  // namespace

bool moveOn(Instance& lib, std::int16_t direction, OvxEvent& ovxInfo) {
    if (!lib.inFocusUio.contains(formKeyOf(ovxInfo))) return false;
    emptyBatch(lib);
    moveOnStep1(lib, ovxInfo);
    const std::string name = direction > 0 ? nameOfNextOvx(lib, ovxInfo) : nameOfPrevOvx(lib, ovxInfo);
    const bool staysInGroup = moveOnStep2(lib, ovxInfo, name);
    setAllBmps(lib);
    return staysInGroup;
}

// The focused item gives up the focus look; a press in progress on it ends unoperated.
void moveOnStep1(Instance& lib, OvxEvent& ovxInfo) {
    const std::string formKey = formKeyOf(ovxInfo);
    const std::string focused = focusedName(lib, ovxInfo).value_or(std::string());
    if (const host::UIObject* pressed = lib.ovxPressed.find(formKey);
        pressed != nullptr && host::equalsNoCase(pressed->name(), focused))
        lib.ovxPressed.removeItem(formKey);
    getOvxContainer(ovxInfo);
    const bool on = isLatchable(lib, focused) && isActiveItemOf(lib, *ovxInfo.containerName, focused);
    batch(lib, focused, lookOf(false, on));
}

// Takes the focus to the named item of the group, or, given the empty name, out of the group.
bool moveOnStep2(Instance& lib, OvxEvent& ovxInfo, const std::string& name) {
    const std::string formKey = formKeyOf(ovxInfo);
    const std::string groupKeyText = *ovxInfo.containerName;
    if (name.empty()) {
        const std::string focused = focusedName(lib, ovxInfo).value_or(std::string());
        if (!isLatchable(lib, focused)) lib.activeItm.removeItem(groupKeyText);
        lib.inFocusUio.removeItem(formKey);
        return false;
    }
    host::UIObject next(lib.host);
    next.attach(name);
    ovxInfo.target = next;
    lib.inFocusUio.set(formKey, name);
    const bool latches = isLatchable(lib, name);
    batch(lib, name, lookOf(true, latches && isActiveItemOf(lib, groupKeyText, name)));
    if (!latches) lib.activeItm.set(groupKeyText, name);
    next.moveTo();
    return true;
}

std::string nameOfNextOvx(Instance& lib, OvxEvent& ovxInfo) {
    const auto focused = focusedName(lib, ovxInfo);
    if (!focused) return {};
    return firstItemWithTabStop(lib, ovxInfo, *focused, [](const host::UIObject& uio) { return uio.next(); });
}

std::string nameOfPrevOvx(Instance& lib, OvxEvent& ovxInfo) {
    const auto focused = focusedName(lib, ovxInfo);
    if (!focused || isFirstOfItsContainer(lib, *focused)) return {};
    return firstItemWithTabStop(lib, ovxInfo, *focused, [](const host::UIObject& uio) { return uio.prev(); });
}

}  // namespace olva

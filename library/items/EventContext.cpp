// The part of an event's working record that says where its item stands: the form, the
// item's group and the group's active item.

#include "library/items/ItemNames.h"

#include "host/api/Text.h"

namespace olva {

std::int16_t callingFormKey(const Instance& lib) {
    host::Form form(lib.host);
    if (!form.attach()) return 0;
    return static_cast<std::int16_t>(form.windowHandle());
}

std::int16_t formKeyOf(const Instance& lib, const OvxEvent& ovxInfo) {
    return ovxInfo.form ? *ovxInfo.form : callingFormKey(lib);
}

void fillGroupContext(Instance& lib, OvxEvent& ovxInfo) {
    ovxInfo.containerName = ovxInfo.target.containerName();
    ovxInfo.fullContainerName = groupKey(formKeyOf(lib, ovxInfo), *ovxInfo.containerName);
    const std::string* active = lib.activeItm.find(*ovxInfo.fullContainerName);
    ovxInfo.currentActive = active ? *active : ovxInfo.target.name();
}

void getMoreInfo1(Instance& lib, OvxEvent& ovxInfo) {
    ovxInfo.form = callingFormKey(lib);
    fillGroupContext(lib, ovxInfo);
}

void getOvxContainer(OvxEvent& ovxInfo) {
    // Without a form key there is no group key to give.
    if (!ovxInfo.form) return;
    ovxInfo.containerName = groupKey(*ovxInfo.form, ovxInfo.target.containerName());
}

std::optional<std::string> groupKeyOfItem(Instance& lib, std::int16_t formKey, std::string_view itemName) {
    host::UIObject item(lib.host);
    if (!item.attach(itemName)) return std::nullopt;
    return groupKey(formKey, item.containerName());
}

bool isActiveLatchedItem(Instance& lib, std::int16_t formKey, std::string_view itemName) {
    if (!isLatchable(lib, itemName)) return false;
    const auto key = groupKeyOfItem(lib, formKey, itemName);
    if (!key) return false;
    const std::string* active = lib.activeItm.find(*key);
    return active && host::equalsNoCase(*active, itemName);
}

}  // namespace olva

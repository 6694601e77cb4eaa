// The part of an event's working record that says where its item stands: the form, the
// item's group and the group's active item.

#include "host/api/Text.h"
#include "library/items/ItemNames.h"

namespace olva {

std::int16_t callingFormKey(const Instance& lib) { return static_cast<std::int16_t>(lib.host.currentWindowHandle()); }

std::int16_t formKeyOf(const Instance& lib, const OvxEvent& ovxInfo) {
    return ovxInfo.form ? *ovxInfo.form : callingFormKey(lib);
}

FormRecord& formOfEvent(Instance& lib, const OvxEvent& ovxInfo) { return lib.records.form(formKeyOf(lib, ovxInfo)); }

ObjectRecord* targetOf(Instance& lib, const OvxEvent& ovxInfo) {
    return recordOf(lib, formOfEvent(lib, ovxInfo), ovxInfo.target);
}

void fillGroupContext(Instance& lib, OvxEvent& ovxInfo) {
    FormRecord& form = formOfEvent(lib, ovxInfo);
    fillGroupContext(lib, ovxInfo, form, recordOf(lib, form, ovxInfo.target));
}

void fillGroupContext(Instance& lib, OvxEvent& ovxInfo, FormRecord& form, ObjectRecord* target) {
    // An unbound target has the empty name and stands in no container, like the form itself:
    // its group key is then the form key and a dot.
    auto nameless = [&]() -> ObjectRecord& {
        ObjectRecord& record = recordNamed(lib, form, "");
        if (!record.met) record.groupKey = form.keyText + ".";
        return record;
    };
    ObjectRecord& item = target != nullptr ? *target : nameless();
    ObjectRecord& group = item.container != nullptr ? *item.container : nameless();
    ovxInfo.group = &group;
    ovxInfo.containerName = std::string_view(group.fullName);
    ovxInfo.fullContainerName = std::string_view(group.groupKey);
    ovxInfo.activeBefore = group.active != nullptr ? group.active : &item;
    ovxInfo.currentActive = std::string_view(ovxInfo.activeBefore->name);
}

void getMoreInfo1(Instance& lib, OvxEvent& ovxInfo) {
    ovxInfo.form = callingFormKey(lib);
    fillGroupContext(lib, ovxInfo);
}

void getOvxContainer(OvxEvent& ovxInfo) {
    // Without a form key, or a group found with the context, there is no group key to give.
    if (!ovxInfo.form || ovxInfo.group == nullptr) return;
    ovxInfo.containerName = std::string_view(ovxInfo.group->groupKey);
}

ObjectRecord* groupOfItem(Instance& lib, ObjectRecord& item) {
    if (!attachRecord(lib, item)) return nullptr;
    return item.container;
}

bool isActiveLatched(Instance& lib, ObjectRecord& item) {
    if (!item.reading.latches) return false;
    const ObjectRecord* group = groupOfItem(lib, item);
    return group != nullptr && group->active == &item;
}

void setActive(ObjectRecord& group, ObjectRecord& item) { setActive(group, item, group.fullName); }

void setActive(ObjectRecord& group, ObjectRecord& item, std::string_view keyPath) {
    if (group.active == nullptr && group.activeKeyPath != keyPath) {
        group.activeKeyPath.assign(keyPath);
        ++group.form.activeKeyPathChanges;
    }
    group.active = &item;
}

}  // namespace olva

// Telling the form what was operated: the record for its ovxOperate, built once per
// operation after a linked sub-group has been switched, and the right click.

#include "library/groups/Notification.h"

#include <functional>
#include <string>

#include "host/api/Arguments.h"
#include "library/OvxLib.h"
#include "library/groups/LinkedTabs.h"
#include "library/items/ItemNames.h"

namespace olva {

namespace {

constexpr std::int32_t modeNotePauseMilliseconds = 500;
constexpr std::int16_t levelMain = 1;
constexpr std::int16_t levelSub = 2;
constexpr std::int16_t typeInSubGroup = 3;
constexpr std::string_view ovxOperate = "ovxOperate";
constexpr std::string_view ovxRightClick = "ovxRightClick";

// The operated item as the form's pressed entry names it, and its group's number.
void fillItem(Instance& lib, const OvxEvent& ovxInfo, OvxRecord& record) {
    ObjectRecord* pressed = formOfEvent(lib, ovxInfo).pressed;
    if (pressed == nullptr || !attachRecord(lib, *pressed)) return;
    record.ovxGroupId = pressed->container != nullptr ? pressed->container->groupNumber : std::int16_t{0};
    record.ovxUio = pressed->handle;
}

void fillLevels(Instance& lib, const OvxEvent& ovxInfo, const LinkedItem& linked, OvxRecord& record) {
    const ObjectRecord* target = targetOf(lib, ovxInfo);
    const std::int16_t operated = target != nullptr ? target->reading.sequence : std::int16_t{0};
    // The linked item's number as its name ends, read when its record was made.
    const std::int16_t linkedNumber = linked.item != nullptr ? linked.item->reading.sequence : std::int16_t{0};
    switch (linked.direction) {
    case LinkDirection::none:
        record.ovxLevelId = levelMain;
        record.ovxLevel1 = operated;
        record.ovxLevel2 = 0;
        record.ovxType = ovxInfo.mode;
        break;
    case LinkDirection::down:
        record.ovxLevelId = levelMain;
        record.ovxLevel1 = operated;
        record.ovxLevel2 = linkedNumber;
        record.ovxType = ovxInfo.mode;
        break;
    case LinkDirection::up:
        record.ovxLevelId = levelSub;
        record.ovxLevel1 = linkedNumber;
        record.ovxLevel2 = operated;
        record.ovxType = typeInSubGroup;
        break;
    }
}

// The name of the first field that is unset, in the order the record is checked; empty when
// every field is set.
std::string firstUnsetField(const OvxRecord& record) {
    if (!record.ovxUio) return "ovxUio";
    if (!record.ovxGroupId) return "ovxGroupId";
    if (!record.ovxType) return "ovxType";
    if (!record.ovxStatus) return "ovxStatus";
    if (!record.ovxLevelId) return "ovxLevelId";
    if (!record.ovxLevel1) return "ovxLevel1";
    if (!record.ovxLevel2) return "ovxLevel2";
    return {};
}

}  // namespace

void initiateExternal(Instance& lib, OvxEvent& ovxInfo) {
    OvxRecord record;
    fillItem(lib, ovxInfo, record);

    if (!ovxInfo.fullContainerName) {
        lib.host.beep();
        lib.host.message("initiateExternal: fullContainerName not assigned");
        return;
    }
    if (!ovxInfo.mode) {
        lib.host.message("initiateExternal: ovxInfo.mode n/a");
        lib.host.sleep(modeNotePauseMilliseconds);
        const ObjectRecord* target = targetOf(lib, ovxInfo);
        ovxInfo.mode = target != nullptr ? target->reading.mode : std::int16_t{0};
    }

    const LinkedItem linked = getLinkedUioName(lib, ovxInfo);
    fillLevels(lib, ovxInfo, linked, record);
    record.ovxStatus = 1;

    // The link work above stands even when the form is not called.
    if (const std::string unset = firstUnsetField(record); !unset.empty()) {
        lib.host.msgInfo("ovxLib error", "apologies, internal error: " + unset + " has not been assigned");
        return;
    }
    host::Arguments arguments{std::ref(record)};
    lib.host.self().call(ovxOperate, arguments);
}

void notifyRightClick(Instance& lib, const host::UIObject& item) {
    host::Arguments arguments{item};
    lib.host.self().call(ovxRightClick, arguments);
}

}  // namespace olva

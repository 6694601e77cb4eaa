// Whether an object counts as an item, and turning an object inside an item (its label) into
// the item itself. The members of the family differ in what they accept and in how strictly
// they read the name; see each one. Each answers from the records, which know an object's
// class, name and container once it has been met.

#include "library/items/ItemNames.h"

namespace olva {

namespace {

bool isBitmapWithPrefix(const ObjectRecord* record) {
    return record != nullptr && record->isBitmap && record->reading.hasPrefix;
}

}  // namespace

ObjectRecord* itemOfRecord(ObjectRecord* record) {
    if (record == nullptr) return nullptr;
    if (isBitmapWithPrefix(record)) return record;
    return isBitmapWithPrefix(record->container) ? record->container : nullptr;
}

std::optional<host::UIObject> itemOfObject(Instance& lib, const host::UIObject& uio) {
    ObjectRecord* item = itemOfRecord(recordOf(lib, callingForm(lib), uio));
    if (item == nullptr) return std::nullopt;
    return item->handle;
}

bool isItemRecord(const ObjectRecord& record) {
    if (!record.isBitmap) return false;
    if (record.reading.hasPrefix) return record.reading.code.has_value();
    // A bitmap without the prefix counts when it lies in an item; a label (a text) does not.
    const ObjectRecord* container = record.container;
    return container != nullptr && container->isBitmap && container->reading.code.has_value();
}

bool setOvxMode(Instance& lib, OvxEvent& ovxInfo) {
    const ObjectRecord* target = targetOf(lib, ovxInfo);
    ovxInfo.mode = target != nullptr ? target->reading.mode : std::int16_t{0};
    return *ovxInfo.mode != 0;
}

bool targetIsOvx(Instance& lib, OvxEvent& ovxInfo) {
    ovxInfo.mode = 0;
    ObjectRecord* candidate = itemOfRecord(targetOf(lib, ovxInfo));
    if (candidate == nullptr) return false;
    // The candidate stays the target even when its name then does not read.
    ovxInfo.target = candidate->handle;
    ovxInfo.mode = candidate->reading.mode;
    return *ovxInfo.mode != 0;
}

bool destinationIsOvx(Instance& lib, OvxEvent& ovxInfo) {
    ObjectRecord* candidate = itemOfRecord(recordOf(lib, formOfEvent(lib, ovxInfo), ovxInfo.destination));
    if (candidate == nullptr) return false;
    ovxInfo.destination = candidate->handle;
    return candidate->reading.code.has_value();
}

bool uioIsOvx(Instance& lib, const host::UIObject& uio) {
    const ObjectRecord* record = recordOf(lib, callingForm(lib), uio);
    return record != nullptr && isItemRecord(*record);
}

bool correctOvx(Instance& lib, OvxEvent& ovxInfo) {
    ObjectRecord* item = itemOfRecord(targetOf(lib, ovxInfo));
    if (item == nullptr) return false;
    ovxInfo.target = item->handle;
    fillGroupContext(lib, ovxInfo);
    return true;
}

}  // namespace olva

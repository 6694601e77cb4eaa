/*
 * Builds an item's image state as the sum of a focus part and an on/off part, and matches items by
 * record first, then by name.
 */
#include "library/events/FocusLooks.h"

#include "host/api/Text.h"
#include "library/items/ItemNames.h"

namespace olva {

std::int16_t lookOf(bool inFocus, bool on) {
    return static_cast<std::int16_t>((inFocus ? ovxInFocus : ovxNoFocus) + (on ? ovxOn : ovxOff));
}

std::int16_t lookWithoutFocus(Instance& lib, ObjectRecord& item) { return lookOf(false, isActiveLatched(lib, item)); }

bool sameName(const ObjectRecord* object, const ObjectRecord& item) {
    if (object == &item) return true;
    auto shownName = [](const ObjectRecord* record) -> std::string_view {
        // With no object and an item whose handle is unbound, both names are empty, so the two
        // count as the same.
        return record != nullptr && record->handle.identity() != nullptr ? std::string_view(record->name) : "";
    };
    return host::equalsNoCase(shownName(object), shownName(&item));
}

}  // namespace olva

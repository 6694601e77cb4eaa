#include "library/events/FocusLooks.h"

#include "host/api/Text.h"
#include "library/items/ItemNames.h"

namespace olva {

std::int16_t lookOf(bool inFocus, bool on) {
    return static_cast<std::int16_t>((inFocus ? ovxInFocus : ovxNoFocus) + (on ? ovxOn : ovxOff));
}

std::int16_t lookWithoutFocus(Instance& lib, std::int16_t formKey, std::string_view itemName) {
    return lookOf(false, isActiveLatchedItem(lib, formKey, itemName));
}

bool isActiveItemOf(const Instance& lib, std::string_view groupKey, std::string_view itemName) {
    const std::string* active = lib.activeItm.find(groupKey);
    return active != nullptr && host::equalsNoCase(*active, itemName);
}

bool sameName(const host::UIObject& first, const host::UIObject& second) {
    return host::equalsNoCase(first.name(), second.name());
}

bool focusRecordNames(const Instance& lib, std::int16_t formKey, std::string_view itemName) {
    const std::string* focused = lib.inFocusUio.find(formKeyText(formKey));
    return focused != nullptr && host::equalsNoCase(*focused, itemName);
}

}  // namespace olva

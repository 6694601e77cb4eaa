#pragma once
// The looks that the event steps give items as the focus, the press and the active entries
// move, and the name comparisons they make.

#include <cstdint>
#include <string_view>

#include "host/api/UIObject.h"
#include "library/items/Instance.h"

namespace olva {

// An image state from its two parts: with or without focus, on or off.
std::int16_t lookOf(bool inFocus, bool on);

// The look of an item that loses the focus: on when it is a latched tab and the active item of
// its own group, off otherwise.
std::int16_t lookWithoutFocus(Instance& lib, std::int16_t formKey, std::string_view itemName);

// Whether the group's active entry names the item.
bool isActiveItemOf(const Instance& lib, std::string_view groupKey, std::string_view itemName);

// Whether two handles carry the same name (names are compared without regard to letter case).
bool sameName(const host::UIObject& first, const host::UIObject& second);

// Whether the form's focus record names the item.
bool focusRecordNames(const Instance& lib, std::int16_t formKey, std::string_view itemName);

}  // namespace olva

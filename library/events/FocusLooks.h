#pragma once
// The looks that the event steps give items as the focus, the press and the active entries
// move, and the comparisons of items they make.

#include <cstdint>

#include "library/items/Instance.h"

namespace olva {

// An image state from its two parts: with or without focus, on or off.
std::int16_t lookOf(bool inFocus, bool on);
// The look of an item that loses the focus: on when it is a latched tab and the active item of
// its own group, off otherwise.
std::int16_t lookWithoutFocus(Instance& lib, ObjectRecord& item);
// Whether an object (maybe none) and an item are the same by name, as handles compare them: an
// unbound handle, or an item whose object is gone, has the empty name.
bool sameName(const ObjectRecord* object, const ObjectRecord& item);

}  // namespace olva

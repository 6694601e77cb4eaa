#pragma once
// The rules a form's items and groups keep, checked on the form as the loader builds it:
//   - a bitmap named with the item prefix has an item code after it, and its name ends in its
//     two-digit sequence number: after the prefix come the three digits of the code, then
//     nothing or "_" and the two digits of the sequence;
//   - an item sits directly in a group box, whose name ends in its two-digit group number; a
//     box that holds other boxes is a frame, not a group box;
//   - no two groups of tabs, nor two groups of push buttons, share a number;
//   - a tab's first child is its label, a Text object;
//   - a push button that shows only a picture has an accessible name, and so has a host
//     button without a Text label, and a field without a label (a tab without a label's text is
//     read by its place in its row, a field of a table frame's record by its value).
// Names are read by the library's own rules, with the settings the library opens with.

#include <vector>

#include "app/check/Breach.h"
#include "host/runtime/objects/FormInstance.h"
#include "library/items/Instance.h"

namespace app::check {

std::vector<Breach> checkItemRules(const host::FormInstance& form, const olva::Settings& settings);

// The items of a form (bitmaps whose names read as items and are written as item names), in
// containment order.
std::vector<const host::Object*> itemsOf(const host::FormInstance& form, const olva::Settings& settings);

}  // namespace app::check

#pragma once
// The rules a form's items and groups keep, checked on the form as the loader builds it:
//   - a bitmap named with the item prefix has an item code after it, and its name ends in its
//     two-digit sequence number;
//   - an item sits directly in a group box, whose name ends in its two-digit group number;
//   - no two groups of tabs, nor two groups of push buttons, share a number;
//   - a tab's first child is its label, a Text object;
//   - a push button that shows only a picture has an accessible name, and so has a host
//     button without a Text label.
// Names are read by the library's own rules, with the settings the library opens with.

#include <vector>

#include "app/check/Breach.h"
#include "host/runtime/FormInstance.h"
#include "library/items/Instance.h"

namespace app::check {

std::vector<Breach> checkItemRules(const host::FormInstance& form, const olva::Settings& settings);

// The items of a form (bitmaps whose names read as items), in containment order.
std::vector<const host::Object*> itemsOf(const host::FormInstance& form, const olva::Settings& settings);

}  // namespace app::check

#pragma once
// A form's accessible description made afresh, as the desk makes it for a window it has just
// opened: what the description kept from frame to frame must equal.

#include <cstdint>
#include <string>

#include "host/desk/protocol/AccessibleJson.h"
#include "host/desk/protocol/AccessibleTree.h"

namespace host::desk::testing {

inline AccessibleTree accessibleTreeOf(FormInstance& form, const FormItemState& items,
                                       const TextMeasure* measure = nullptr) {
    AccessibleTree tree;
    DescribingRoom room;
    describeInto(form, items, measure, tree, room);
    return tree;
}

inline std::string accessibleTreeJson(std::uint16_t window, const AccessibleTree& tree) {
    std::string json;
    writeAccessibleTree(window, tree, json);
    return json;
}

}  // namespace host::desk::testing

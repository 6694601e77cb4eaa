#pragma once
#include <string_view>

#include "host/api/UIObject.h"
#include "library/items/Instance.h"
#include "library/items/OvxEvent.h"

namespace olva {

enum class LinkDirection { none, down, up };

struct LinkedItem {
    const ObjectRecord* item = nullptr;  // the linked item; none when the group takes part in no link
    LinkDirection direction = LinkDirection::none;
};

bool ovxLinkAttach(Instance& lib, const host::UIObject& mainContainer, const host::UIObject& subContainer);
LinkedItem getLinkedUioName(Instance& lib, OvxEvent& ovxInfo);
// The sub-tab switched on, and the main group's active tab (or its first); none without a link.
const ObjectRecord* setSubTab(Instance& lib, OvxEvent& ovxInfo);
const ObjectRecord* setTopTab(Instance& lib, OvxEvent& ovxInfo);

}  // namespace olva

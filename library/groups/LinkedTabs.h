#pragma once
#include <string_view>

#include "host/api/UIObject.h"
#include "library/items/Instance.h"
#include "library/items/OvxEvent.h"

namespace olva {

enum class LinkDirection { none, down, up };

struct LinkedItem {
    std::string_view name;  // the linked item's name, held by its record; empty when the group takes part in no link
    LinkDirection direction = LinkDirection::none;
};

bool ovxLinkAttach(Instance& lib, const host::UIObject& mainContainer, const host::UIObject& subContainer);
LinkedItem getLinkedUioName(Instance& lib, OvxEvent& ovxInfo);
std::string_view setSubTab(Instance& lib, OvxEvent& ovxInfo);
std::string_view setTopTab(Instance& lib, OvxEvent& ovxInfo);

}  // namespace olva

#pragma once
#include <string>

#include "host/api/UIObject.h"
#include "library/items/Instance.h"
#include "library/items/OvxEvent.h"

namespace olva {

enum class LinkDirection { none, down, up };

struct LinkedItem {
    std::string name;  // empty when the group takes part in no link
    LinkDirection direction = LinkDirection::none;
};

bool ovxLinkAttach(Instance& lib, const host::UIObject& mainContainer, const host::UIObject& subContainer);
LinkedItem getLinkedUioName(Instance& lib, OvxEvent& ovxInfo);
std::string setSubTab(Instance& lib, OvxEvent& ovxInfo);
std::string setTopTab(Instance& lib, OvxEvent& ovxInfo);

}  // namespace olva

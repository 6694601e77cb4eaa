#pragma once
// Telling the form which item was operated (ovxOperate) or right-clicked (ovxRightClick).

#include "host/api/UIObject.h"
#include "library/items/Instance.h"
#include "library/items/OvxEvent.h"

namespace olva {

// Switches a linked sub-group where one is declared, fills an OvxRecord and calls the form's
// ovxOperate on self. Adds to the caller's batch and never paints.
void initiateExternal(Instance& lib, OvxEvent& ovxInfo);
// Calls the form's ovxRightClick on self with the item.
void notifyRightClick(Instance& lib, const host::UIObject& item);

}  // namespace olva

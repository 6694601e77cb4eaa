/*
 * Entries for mouse events, which share the form's record of the pressed item.
 */
#pragma once
#include <string_view>

#include "host/api/Events.h"
#include "library/items/Instance.h"
#include "library/items/OvxEvent.h"

namespace olva {

bool anyMouse(Instance& lib, host::MouseEvent& eventInfo, std::string_view eventType);
// Returns false unless the left button is down and the target is the pressed item.
bool isInOut4olva(Instance& lib, host::MouseEvent& eventInfo);

}  // namespace olva

/*
 * Entry for focus moves; a refused arrival is reported through the event's error code.
 */
#pragma once
#include <string_view>

#include "host/api/Events.h"
#include "library/items/Instance.h"

namespace olva {

bool anyMove(Instance& lib, host::MoveEvent& eventInfo, std::string_view eventType);

}  // namespace olva

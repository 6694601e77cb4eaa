#pragma once

#include <cstdint>

#include "library/items/Instance.h"
#include "library/items/OvxEvent.h"

namespace olva {

bool moveOn(Instance& lib, std::int16_t direction, OvxEvent& ovxInfo);
void moveOnStep1(Instance& lib, OvxEvent& ovxInfo);
// next: the item that gets the focus; nullptr to take the focus out of the group.
bool moveOnStep2(Instance& lib, OvxEvent& ovxInfo, ObjectRecord* next);
// The next or previous item with tab stop in the focused item's container; nullptr past the end.
ObjectRecord* nameOfNextOvx(Instance& lib, OvxEvent& ovxInfo);
ObjectRecord* nameOfPrevOvx(Instance& lib, OvxEvent& ovxInfo);

}  // namespace olva

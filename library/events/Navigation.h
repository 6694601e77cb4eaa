#pragma once
#include <cstdint>
#include <string>

#include "library/items/Instance.h"
#include "library/items/OvxEvent.h"

namespace olva {

bool moveOn(Instance& lib, std::int16_t direction, OvxEvent& ovxInfo);
void moveOnStep1(Instance& lib, OvxEvent& ovxInfo);
bool moveOnStep2(Instance& lib, OvxEvent& ovxInfo, const std::string& name);
std::string nameOfNextOvx(Instance& lib, OvxEvent& ovxInfo);
std::string nameOfPrevOvx(Instance& lib, OvxEvent& ovxInfo);

}  // namespace olva

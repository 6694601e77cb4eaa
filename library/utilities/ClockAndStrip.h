/*
 * Declares three free functions that work on the library Instance each is handed by reference,
 * which the caller keeps alive.
 */
#pragma once
#include <cstdint>
#include <string_view>

#include "host/api/Dates.h"
#include "library/items/Instance.h"

namespace olva {

void clockSetHands(Instance& lib, std::int16_t lHrs, std::int16_t lMins);
void showImages(Instance& lib, std::int16_t nImages, std::string_view direction, std::int16_t delayTime);
std::int32_t getDelay(Instance& lib, host::TimeOfDay startTime);

}  // namespace olva

/*
 * Writes a text calendar into the calling object.
 */
#pragma once
#include <string_view>

#include "library/OvxLib.h"
#include "library/items/Instance.h"

namespace olva {

// Ignores functions other than "create", in any letter case.
void calendarFunction(Instance& lib, std::string_view function, CalendarRecord calendarData);

}  // namespace olva

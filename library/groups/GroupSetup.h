/*
 * Sets up and relabels groups by walking their children in order.
 */
#pragma once
#include <cstdint>
#include <string_view>

#include "host/api/UIObject.h"
#include "host/api/Value.h"
#include "library/items/Instance.h"

namespace olva {

// uioOn counts from 1; when no item matches, the group's active item stays unchanged.
void ovxInit(Instance& lib, const host::UIObject& ovxGroup, std::int16_t uioOn);
void ovxRelabelGroup(Instance& lib, const host::UIObject& uioGroup, std::string_view labelString);
bool ovxSetProperty(Instance& lib, const host::UIObject& uio, std::string_view property, const host::Value& uioValue);

}  // namespace olva

/*
 * A form's default push button must be attached before it can be shown.
 */
#pragma once
#include "host/api/UIObject.h"
#include "library/items/Instance.h"

namespace olva {

bool ovxDefaultAttach(Instance& lib, const host::UIObject& uio);
bool ovxDefaultOn(Instance& lib);
bool ovxDefaultOff(Instance& lib);

}  // namespace olva

#pragma once
// The library's opening and closing steps.

#include "library/items/Instance.h"

namespace olva {

void openLibrary(Instance& lib);   // settings, image table into the cache
void closeLibrary(Instance& lib);  // closes the image-table cursor

}  // namespace olva

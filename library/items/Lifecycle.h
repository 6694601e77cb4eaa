#pragma once
// The library's opening and closing steps.

#include "library/items/Instance.h"

namespace olva {

// The fixed settings, as the opening sets them (before ".db" is appended to the table name).
void setLibrarySettings(Settings& settings);
void openLibrary(Instance& lib);   // settings, image table into the cache
void closeLibrary(Instance& lib);  // closes the image-table cursor

}  // namespace olva

#pragma once
// The library's opening and closing steps.

#include "library/items/Instance.h"

namespace olva {

// The fixed settings, as the opening sets them (before ".db" is appended to the table name).
void setLibrarySettings(Settings& settings);
void openLibrary(Instance& lib);   // settings, image table into the cache
void closeLibrary(Instance& lib);  // closes the image-table cursor
// Drops everything the library keeps of a form that has closed; the form may close from inside
// one of the library's own steps (a press's move, a notification).
void forgetForm(Instance& lib, std::int16_t formKey);

}  // namespace olva

#pragma once
// The paint batch and the pictures of item states.

#include <cstdint>
#include <string_view>

#include "host/api/Picture.h"
#include "library/items/Instance.h"

namespace olva {

// Puts an item of the calling form with its new image state into the batch; a later entry
// for a name replaces the earlier. The batch holds the items of one form at a time.
void batch(Instance& lib, std::string_view itemName, std::int16_t imageState);
void emptyBatch(Instance& lib);
// Paints every entry of the batch on the calling form in one screen update; keeps the entries.
void setAllBmps(Instance& lib);
// The picture of an item at an image offset; the empty picture, with a beep, a status-line
// note and a pause, when there is none.
host::Picture getBmp(Instance& lib, std::string_view name, std::int16_t offset);

}  // namespace olva

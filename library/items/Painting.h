#pragma once
// The paint batch and the pictures of item states.

#include <cstdint>
#include <string_view>

#include "host/api/Picture.h"
#include "library/items/Instance.h"

namespace olva {

// Puts an item with its new image state into the batch; a later entry for an item replaces the
// earlier. The batch holds the items of one form at a time: an item of another form than the
// batch's first empties it.
inline void batch(Instance& lib, ObjectRecord& item, std::int16_t imageState) { lib.bmpArray.put(item, imageState); }
void emptyBatch(Instance& lib);
// Paints the entries of the batch whose item is on the calling form in one screen update (the
// others are neither painted nor told in the journal); keeps the entries.
void setAllBmps(Instance& lib);
// The picture of an item at an image offset; the empty picture, with a beep, a status-line
// note and a pause, when there is none.
host::Picture getBmp(Instance& lib, std::string_view name, std::int16_t offset);
// The picture the item shows in an image state, found as painting finds it, but with no note
// and no pause when there is none: nothing then.
const host::Picture* quietLookOfItem(Instance& lib, ObjectRecord& item, std::int16_t imageState);

}  // namespace olva

#pragma once
// The press half of operating an item, shared by a left press of the mouse and by the push of
// an item in one step (Enter, Space, a completed click): the item shows its pressed look,
// takes the library's focus when it has tab stop, and becomes the form's pressed item.

#include "library/items/Instance.h"

namespace olva {

// Batches the looks of the press and registers it; paints nothing. With tab stop the focus
// record moves to the item before the host's focus does, so the move events that moveTo raises
// find it registered; a push button with tab stop also becomes its group's active item.
void pressItem(Instance& lib, FormRecord& form, ObjectRecord& group, ObjectRecord& item);

}  // namespace olva

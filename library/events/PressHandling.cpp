#include "library/events/PressHandling.h"

#include "library/events/FocusLooks.h"
#include "library/items/ItemNames.h"
#include "library/items/Painting.h"

namespace olva {

namespace {

// The focus record moves to the item; the item that had it loses its focus look.
void takeFocus(Instance& lib, FormRecord& form, ObjectRecord& item) {
    if (ObjectRecord* focused = form.focus) batch(lib, *focused, lookWithoutFocus(lib, *focused));
    form.focus = &item;
}

// The move may run a form method that presses another item, so each move is told its own and
// the outer one is told again afterwards. The host tells the library of a closed form only when
// the whole step is over, so the item's record outlives its move.
void moveFocusTo(Instance& lib, ObjectRecord& item) {
    ObjectRecord* const outer = lib.movingTo;
    lib.movingTo = &item;
    item.handle.moveTo();
    lib.movingTo = outer;
}

}  // namespace

void pressItem(Instance& lib, FormRecord& form, ObjectRecord& group, ObjectRecord& item) {
    // The tab stop is looked up once: the focus and the move below follow the same answer.
    const bool tabStop = hasTabStop(lib, item);
    if (tabStop) takeFocus(lib, form, item);
    batch(lib, item, ovxDown);
    form.pressed = &item;
    if (!tabStop) return;
    if (!item.reading.latches) setActive(group, item);
    moveFocusTo(lib, item);
}

}  // namespace olva

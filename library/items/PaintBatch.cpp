// The paint batch's entries: one per item, replaced by a later one for the same item.

#include "library/items/PaintBatch.h"

namespace olva {

void PaintBatch::put(ObjectRecord& item, std::int16_t state) {
    // Items are told apart by name on one form only: what a step on another form left goes
    // first, or it would be painted on this form's items of the same names.
    if (form_ != &item.form) {
        entries_.clear();
        form_ = &item.form;
    }
    for (Entry& entry : entries_) {
        if (entry.item == &item) {
            entry.state = state;
            return;
        }
    }
    entries_.push_back({&item, state});
}

}  // namespace olva

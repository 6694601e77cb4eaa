// The paint batch's entries: one per item, replaced by a later one for the same item.

#include "library/items/PaintBatch.h"

#include "host/api/Text.h"
#include "library/items/Instance.h"
#include "library/items/RecordLookup.h"

namespace olva {

void PaintBatch::put(ObjectRecord& item, std::int16_t state, std::string_view spelling) {
    // Items are told apart by name on one form only: what a step on another form left goes
    // first, or it would be painted on this form's items of the same names.
    if (form_ != &item.form) {
        entries_.clear();
        form_ = &item.form;
    }
    addEntry(item, state, spelling);
}

void PaintBatch::addEntry(ObjectRecord& item, std::int16_t state, std::string_view spelling) {
    const std::string_view name = spelling.empty() ? std::string_view(item.name) : spelling;
    for (Entry& entry : entries_) {
        // Records of one form have different names; an entry made by name elsewhere is the
        // same entry when it has the same name.
        if (entry.item == &item || (&entry.item->form != &item.form && host::equalsNoCase(entry.name(), name))) {
            entry.state = state;
            return;
        }
    }
    Entry& added = entries_.emplace_back();
    added.item = &item;
    added.state = state;
    if (!spelling.empty() && spelling != item.name) added.spelled.assign(spelling);
}

void PaintBatch::set(std::string_view itemName, std::int16_t state) {
    addEntry(recordNamed(lib_, callingForm(lib_), itemName), state, itemName);
}

}  // namespace olva

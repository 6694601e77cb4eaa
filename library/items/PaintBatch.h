#pragma once
// The items a step has given new looks, painted together at the end of the step (Painting.h).

#include <cstdint>
#include <string>
#include <vector>

#include "library/items/Records.h"

namespace olva {

// The paint batch: item -> image state, at most one entry per item, a later entry replacing
// the earlier one. It holds the items of one form at a time. A few entries at most, kept in a
// vector that is reused from step to step.
class PaintBatch {
public:
    struct Entry {
        ObjectRecord* item = nullptr;
        std::int16_t state = 0;
        const std::string& name() const { return item->name; }
    };

    PaintBatch() { entries_.reserve(16); }

    // An item of another form than the one the steps put items of before empties the batch
    // first. Every step puts a few items in, so this is kept inline.
    void put(ObjectRecord& item, std::int16_t state) {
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
    void clear() { entries_.clear(); }
    // Drops what the steps put in for a form that has closed.
    void dropForm(const FormRecord& form) {
        if (form_ != &form) return;
        entries_.clear();
        form_ = nullptr;
    }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    const FormRecord* form_ = nullptr;  // the form whose items the steps put in last
};

}  // namespace olva

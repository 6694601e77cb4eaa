#pragma once
// The items a step has given new looks, painted together at the end of the step (Painting.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "library/items/Records.h"

namespace olva {

struct Instance;

// The paint batch: item -> image state, at most one entry per item, a later entry replacing
// the earlier one and the entry keeping the spelling of its name that first made it. It holds
// the items of one form at a time. A few entries at most, kept in a vector that is reused from
// step to step.
class PaintBatch {
public:
    struct Entry {
        ObjectRecord* item = nullptr;
        std::int16_t state = 0;
        std::string spelled;  // the name as the entry spells it; empty when as the record does
        const std::string& name() const { return spelled.empty() ? item->name : spelled; }
    };

    explicit PaintBatch(Instance& lib) : lib_(lib) { entries_.reserve(16); }

    // The steps' way, with the spelling of the record. An item of another form than the one
    // the steps put items of before empties the batch first.
    void put(ObjectRecord& item, std::int16_t state, std::string_view spelling = {});
    // By an item's name on the calling form, spelled as given.
    void set(std::string_view itemName, std::int16_t state);
    void clear() { entries_.clear(); }
    // Drops what the steps put in for a form that has closed.
    void dropForm(const FormRecord& form) {
        if (form_ != &form) return;
        entries_.clear();
        form_ = nullptr;
    }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    void addEntry(ObjectRecord& item, std::int16_t state, std::string_view spelling);

    Instance& lib_;
    std::vector<Entry> entries_;
    const FormRecord* form_ = nullptr;  // the form whose items the steps put in last
};

}  // namespace olva

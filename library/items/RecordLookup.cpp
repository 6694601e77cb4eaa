// Finding records, and meeting the objects behind them once.

#include "library/items/RecordLookup.h"

#include <algorithm>
#include <vector>

#include "host/api/Text.h"
#include "library/items/Instance.h"
#include "library/items/ItemNames.h"

namespace olva {

namespace {

constexpr std::string_view bitmapClass = "Bitmap";

// What the object is, read once; its container is met with it, up to the form.
void meet(Instance& lib, ObjectRecord& record, const host::UIObject& uio) {
    record.handle = uio;
    record.met = true;
    record.isBitmap = uio.className() == bitmapClass;
    record.fullName = uio.fullName();
    record.groupKey = groupKey(record.form.key, record.fullName);
    // The number is read from the full name, so the containers' names in that path count as well
    // as the object's own.
    record.groupNumber = getOvxId(record.fullName);
    // The object may be another one of the same name (its form opened again under the same key).
    record.tabStopVersion = 0;
    record.form.byObject[uio.identity()] = &record;
    const host::UIObject container = uio.container();
    // recordOf meets a container not yet known in the same way, so one call can climb several
    // levels; it ends at an object whose container is not attached, which gets nullptr here.
    record.container = container.isAttached() ? recordOf(lib, record.form, container) : nullptr;
}

}  // namespace

ObjectRecord::ObjectRecord(FormRecord& owner, std::string_view objectName)
    : form(owner), name(objectName), foldedName(host::lower(objectName)) {}

FormRecord& Records::formAfterSearch(std::int16_t formKey) {
    if (FormRecord* known = findAfterSearch(formKey)) return *known;
    // The vector holds pointers, so a FormRecord keeps its address when the vector grows, and the
    // references that records keep to their form stay good.
    lastUsed_ = forms_.emplace_back(std::make_unique<FormRecord>(formKey)).get();
    return *lastUsed_;
}

void Records::dropForm(std::int16_t formKey) {
    // Cleared before the erase, while the key can still be read through it; left set, it would
    // point at a destroyed record.
    if (lastUsed_ != nullptr && lastUsed_->key == formKey) lastUsed_ = nullptr;
    std::erase_if(forms_, [formKey](const std::unique_ptr<FormRecord>& form) { return form->key == formKey; });
}

FormRecord* Records::findAfterSearch(std::int16_t formKey) const {
    // A hit is remembered in lastUsed_ even though the method is const; a miss leaves the earlier
    // one in place.
    for (const auto& form : forms_)
        if (form->key == formKey) return lastUsed_ = form.get();
    return nullptr;
}

FormRecord& callingForm(Instance& lib) { return lib.records.form(callingFormKey(lib)); }

ObjectRecord* recordOf(Instance& lib, FormRecord& form, const host::UIObject& uio) {
    const void* identity = uio.identity();
    if (identity == nullptr) return nullptr;
    if (auto found = form.byObject.find(identity); found != form.byObject.end()) {
        // A record whose object is gone may have left its object's place to another.
        if (found->second->handle.identity() == identity) return found->second;
    }
    // An object opened again under a known name gets its old record back, and meet then points
    // that record at the new object.
    ObjectRecord& record = recordNamed(lib, form, uio.name());
    meet(lib, record, uio);
    return &record;
}

ObjectRecord* findRecordNamed(const FormRecord& form, std::string_view name) {
    ObjectRecord* const* found = form.byName.find(name);
    return found != nullptr ? *found : nullptr;
}

ObjectRecord& recordNamed(Instance& lib, FormRecord& form, std::string_view name) {
    if (ObjectRecord* known = findRecordNamed(form, name)) return *known;
    ObjectRecord& record = form.objects.emplace_back(form, name);
    // The reading depends on the settings of this moment; rereadNames makes it again when they
    // change.
    record.reading = readName(lib, name);
    form.byName.set(name, &record);
    return record;
}

bool attachRecord(Instance& lib, ObjectRecord& record) {
    // A null identity means that no live object stands behind the handle, so the object is sought
    // by name; if that fails, the record stays as it was.
    if (record.handle.identity() != nullptr) return true;
    host::UIObject object(lib.host);
    if (!object.attach(record.name)) return false;
    meet(lib, record, object);
    return true;
}

void rankNames(FormRecord& form) {
    // Names are fixed when a record is made, so the count alone shows whether the ranks still
    // hold: ranks made at 5 records are made again once there are 6.
    if (form.nameRanksMadeAt == form.objects.size()) return;
    std::vector<ObjectRecord*> byFoldedName;
    byFoldedName.reserve(form.objects.size());
    for (ObjectRecord& record : form.objects) byFoldedName.push_back(&record);
    std::sort(byFoldedName.begin(), byFoldedName.end(),
              [](const ObjectRecord* left, const ObjectRecord* right) { return left->foldedName < right->foldedName; });
    for (std::size_t place = 0; place < byFoldedName.size(); ++place) byFoldedName[place]->nameRank = place;
    form.nameRanksMadeAt = form.objects.size();
}

void rereadNames(Instance& lib) {
    lib.records.forEachForm([&](FormRecord& form) {
        for (ObjectRecord& record : form.objects) record.reading = readName(lib, record.name);
    });
}

}  // namespace olva

// The tables by their keys, over the records. A key is read back into the form key and the
// name or path it was made of; a group path names the object of its last name, which must
// stand at that path.

#include "support/StateTables.h"

#include <charconv>

#include "host/api/Text.h"
#include "library/items/Instance.h"
#include "library/items/ItemNames.h"
#include "library/items/RecordLookup.h"

namespace olva::test {

namespace {

// A form key read back from its text; nothing for a text that is no form key.
std::optional<std::int16_t> formKeyOfText(std::string_view text) {
    // The 16-bit type sets the range: "40000" is reported as out of range and so is no key, and
    // "91x" fails because reading stops before the x.
    std::int16_t formKey = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), formKey);
    // Only the text formKeyText makes of a key is that key.
    if (error != std::errc() || end != text.data() + text.size() || formKeyText(formKey) != text) return std::nullopt;
    return formKey;
}

// The rest is a view into the key that was split, so that text must outlive the parts.
struct KeyParts {
    std::int16_t formKey = 0;
    std::string_view rest;  // the path or name after the form key and its dot
};

// "9100.#Page2.#ovxTabs_01" -> 9100 and "#Page2.#ovxTabs_01"; nothing without a form key and a dot.
std::optional<KeyParts> keyParts(std::string_view key) {
    // The first dot ends the form key; later dots belong to the path. "9100." passes with an empty
    // rest.
    const std::size_t dot = key.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const auto formKey = formKeyOfText(key.substr(0, dot));
    if (!formKey) return std::nullopt;
    return KeyParts{*formKey, key.substr(dot + 1)};
}

// "#Page2.#ovxTabs_01" gives "#ovxTabs_01"; a path without a dot is its own last name.
std::string_view lastName(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    return dot == std::string_view::npos ? path : path.substr(dot + 1);
}

// The record a group key's path names, made when new; nullptr when the object of that name
// stands at another path (a key that no step ever makes).
ObjectRecord* groupOfPath(Instance& lib, FormRecord& form, std::string_view path) {
    // Records are found by the last name alone, so the path has to be checked afterwards. That is
    // possible only once the object has been met; until then the record is accepted for whatever
    // path the key gives.
    ObjectRecord& group = recordNamed(lib, form, lastName(path));
    if (group.met && !host::equalsNoCase(group.fullName, path)) return nullptr;
    return &group;
}

// The same without making anything.
ObjectRecord* findGroupOfPath(const Records& records, std::string_view key) {
    // Four things end the search with nullptr: a key that does not split, an unknown form, an
    // unknown name, and a met object standing at another path. Readers and removers go through
    // here, so asking for a key leaves no record behind.
    const auto parts = keyParts(key);
    if (!parts) return nullptr;
    FormRecord* form = records.findForm(parts->formKey);
    if (form == nullptr) return nullptr;
    ObjectRecord* group = findRecordNamed(*form, lastName(parts->rest));
    if (group == nullptr || (group->met && !host::equalsNoCase(group->fullName, parts->rest))) return nullptr;
    return group;
}

// Visits the records form by form. The visitor gets them mutable although Records is const, which
// lets the same walk serve both the counting and the clearing methods.
template <class Visit>
void forEachRecord(const Records& records, Visit&& visit) {
    records.forEachForm([&](FormRecord& form) {
        for (ObjectRecord& record : form.objects) visit(form, record);
    });
}

}  // namespace


// Form items.

const std::string* FormItemTable::find(std::string_view formKey) const {
    // The result points to the name inside the item's record, not to a copy. A malformed key, an
    // unknown form and an unset field all read as no entry.
    const auto key = formKeyOfText(formKey);
    const FormRecord* form = key ? lib_.records.findForm(*key) : nullptr;
    const ObjectRecord* item = form != nullptr ? form->*field_ : nullptr;
    return item != nullptr ? &item->name : nullptr;
}

void FormItemTable::set(std::string_view formKey, std::string_view itemName) {
    const auto key = formKeyOfText(formKey);
    if (!key) return;
    FormRecord& form = lib_.records.form(*key);
    // The field stores the record's address, so a record must stay where it is while others are
    // added to the form.
    form.*field_ = &recordNamed(lib_, form, itemName);
}

// Only the form's pointer is cleared; the item's record stays, as other fields may still point to
// it.
void FormItemTable::removeItem(std::string_view formKey) {
    const auto key = formKeyOfText(formKey);
    if (FormRecord* form = key ? lib_.records.findForm(*key) : nullptr) form->*field_ = nullptr;
}

void FormItemTable::empty() {
    lib_.records.forEachForm([&](FormRecord& form) { form.*field_ = nullptr; });
}

// Form handles.

const host::UIObject* FormHandleTable::find(std::string_view formKey) const {
    const auto key = formKeyOfText(formKey);
    const FormRecord* form = key ? lib_.records.findForm(*key) : nullptr;
    const ObjectRecord* item = form != nullptr ? form->*field_ : nullptr;
    // This is the handle held by the record, which need not be the very object that was passed to
    // set.
    return item != nullptr ? &item->handle : nullptr;
}

void FormHandleTable::set(std::string_view formKey, const host::UIObject& item) {
    const auto key = formKeyOfText(formKey);
    if (!key) return;
    FormRecord& form = lib_.records.form(*key);
    ObjectRecord* record = recordOf(lib_, form, item);
    // An item without a record of its own still leaves an entry: the field then points to a record
    // fetched by name, so contains answers true afterwards.
    form.*field_ = record != nullptr ? record : &recordNamed(lib_, form, "");
}

void FormHandleTable::removeItem(std::string_view formKey) {
    const auto key = formKeyOfText(formKey);
    if (FormRecord* form = key ? lib_.records.findForm(*key) : nullptr) form->*field_ = nullptr;
}

void FormHandleTable::empty() {
    lib_.records.forEachForm([&](FormRecord& form) { form.*field_ = nullptr; });
}

// The default shown.

bool DefaultShownTable::contains(std::string_view formKey) const {
    const auto key = formKeyOfText(formKey);
    const FormRecord* form = key ? lib_.records.findForm(*key) : nullptr;
    return form != nullptr && form->defaultShown;
}

// The flag's value is ignored: set("9100", false) also makes contains("9100") true. Only
// removeItem or empty takes the entry away.
void DefaultShownTable::set(std::string_view formKey, bool) {
    if (const auto key = formKeyOfText(formKey)) lib_.records.form(*key).defaultShown = true;
}

void DefaultShownTable::removeItem(std::string_view formKey) {
    const auto key = formKeyOfText(formKey);
    if (FormRecord* form = key ? lib_.records.findForm(*key) : nullptr) form->defaultShown = false;
}

void DefaultShownTable::empty() {
    lib_.records.forEachForm([](FormRecord& form) { form.defaultShown = false; });
}

// Active items.

const std::string* ActiveItemTable::find(std::string_view groupKey) const {
    // An entry exists only while the group's active pointer is set; a group record without one
    // reads the same as no group.
    const ObjectRecord* group = findGroupOfPath(lib_.records, groupKey);
    return group != nullptr && group->active != nullptr ? &group->active->name : nullptr;
}

void ActiveItemTable::set(std::string_view groupKey, std::string_view itemName) {
    const auto parts = keyParts(groupKey);
    if (!parts) return;
    FormRecord& form = lib_.records.form(parts->formKey);
    // The item is looked up by name on the group's own form. When the group stands at another path
    // nothing is set. The path is handed on as the key spelled it.
    if (ObjectRecord* group = groupOfPath(lib_, form, parts->rest))
        setActive(*group, recordNamed(lib_, form, itemName), parts->rest);
}

void ActiveItemTable::removeItem(std::string_view groupKey) {
    // The key path kept in the record is left alone; the null pointer is enough for find, size and
    // entries to pass the group over.
    if (ObjectRecord* group = findGroupOfPath(lib_.records, groupKey)) group->active = nullptr;
}

void ActiveItemTable::empty() {
    forEachRecord(lib_.records, [](FormRecord&, ObjectRecord& record) { record.active = nullptr; });
}

std::size_t ActiveItemTable::size() const {
    std::size_t count = 0;
    // The comparison adds 1 for a record with an active item and 0 for the others.
    forEachRecord(lib_.records, [&](FormRecord&, ObjectRecord& record) { count += record.active != nullptr; });
    return count;
}

std::vector<std::pair<std::string, std::string>> ActiveItemTable::entries() const {
    std::vector<std::pair<std::string, std::string>> result;
    forEachRecord(lib_.records, [&](FormRecord& form, ObjectRecord& record) {
        // The key is put together again from its two halves: "9100" and "#Page2.#ovxTabs_01" give
        // "9100.#Page2.#ovxTabs_01".
        if (record.active != nullptr) result.emplace_back(form.keyText + "." + record.activeKeyPath, record.active->name);
    });
    return result;
}

std::vector<std::string> ActiveItemTable::keys() const {
    std::vector<std::string> result;
    // The pairs are a temporary list made for this call, so their keys can be moved out instead of
    // copied.
    for (auto& [key, item] : entries()) result.push_back(std::move(key));
    return result;
}

// Links.

const std::string* LinkTable::find(std::string_view groupKey) const {
    const ObjectRecord* group = findGroupOfPath(lib_.records, groupKey);
    // The pointer decides whether there is a link. The name must not be read without that check,
    // since removeItem and empty leave the old text in place.
    return group != nullptr && group->*fields_.link != nullptr ? &(group->*fields_.linkName) : nullptr;
}

void LinkTable::set(std::string_view groupKey, std::string_view linkedName) {
    const auto parts = keyParts(groupKey);
    if (!parts) return;
    FormRecord& form = lib_.records.form(parts->formKey);
    // The key carries the form, the linked name does not: both groups are sought on the same form.
    // Both are resolved before anything is written, so a wrong path on either side leaves the
    // existing link untouched.
    ObjectRecord* group = groupOfPath(lib_, form, parts->rest);
    ObjectRecord* linked = groupOfPath(lib_, form, linkedName);
    if (group == nullptr || linked == nullptr) return;
    // The pointer and the two texts change together: find returns the link name and keys() uses
    // the key path. Only this table's direction is written; the way back needs a set on the other
    // table.
    group->*fields_.link = linked;
    (group->*fields_.linkName).assign(linkedName);
    (group->*fields_.keyPath).assign(parts->rest);
}

void LinkTable::removeItem(std::string_view groupKey) {
    if (ObjectRecord* group = findGroupOfPath(lib_.records, groupKey)) group->*fields_.link = nullptr;
}

void LinkTable::empty() {
    // Clears this table's direction on every form; the links of the opposite direction stay.
    forEachRecord(lib_.records, [&](FormRecord&, ObjectRecord& record) { record.*fields_.link = nullptr; });
}

std::size_t LinkTable::size() const {
    std::size_t count = 0;
    forEachRecord(lib_.records, [&](FormRecord&, ObjectRecord& record) { count += record.*fields_.link != nullptr; });
    return count;
}

std::vector<std::string> LinkTable::keys() const {
    std::vector<std::string> result;
    forEachRecord(lib_.records, [&](FormRecord& form, ObjectRecord& record) {
        // The path comes from the last set, so a key is listed in the spelling given there.
        if (record.*fields_.link != nullptr) result.push_back(form.keyText + "." + record.*fields_.keyPath);
    });
    return result;
}

// Link memory.

const std::string* LinkMemoryTable::find(std::string_view tabKey) const {
    // Everything after the first dot is taken as the tab's name, with no path check and no cut to
    // the last name, unlike the group keys.
    const auto parts = keyParts(tabKey);
    const FormRecord* form = parts ? lib_.records.findForm(parts->formKey) : nullptr;
    const ObjectRecord* tab = form != nullptr ? findRecordNamed(*form, parts->rest) : nullptr;
    return tab != nullptr && tab->linkMemory != nullptr ? &tab->linkMemory->name : nullptr;
}

void LinkMemoryTable::set(std::string_view tabKey, std::string_view subTabName) {
    const auto parts = keyParts(tabKey);
    if (!parts) return;
    FormRecord& form = lib_.records.form(parts->formKey);
    // Tab and sub-tab are both sought on the key's form, so the memory cannot lead to another form
    // through this method.
    recordNamed(lib_, form, parts->rest).linkMemory = &recordNamed(lib_, form, subTabName);
}

void LinkMemoryTable::removeItem(std::string_view tabKey) {
    const auto parts = keyParts(tabKey);
    FormRecord* form = parts ? lib_.records.findForm(parts->formKey) : nullptr;
    // A key that does not split, an unknown form and an unknown tab each end in nullptr, and
    // nothing is changed.
    if (ObjectRecord* tab = form != nullptr ? findRecordNamed(*form, parts->rest) : nullptr) tab->linkMemory = nullptr;
}

void LinkMemoryTable::empty() {
    forEachRecord(lib_.records, [](FormRecord&, ObjectRecord& record) { record.linkMemory = nullptr; });
}

bool LinkMemoryTable::isEmpty() const {
    bool none = true;
    // Once one record has a memory the result stays false; the walk still goes on to the end, as a
    // visitor cannot stop it.
    forEachRecord(lib_.records, [&](FormRecord&, ObjectRecord& record) { none = none && record.linkMemory == nullptr; });
    return none;
}

// The paint batch.

void PaintBatchTable::set(std::string_view itemName, std::int16_t state) {
    // The name carries no form key, so the record comes from the library's calling form, which
    // must be the form the item is on.
    lib_.bmpArray.put(recordNamed(lib_, callingForm(lib_), itemName), state);
}

const std::int16_t* PaintBatchTable::find(std::string_view itemName) const {
    // Entries are compared by name alone, so the first match counts whichever form it belongs to.
    // The pointer leads into the batch and should not be kept across a later put or clear.
    for (const PaintBatch::Entry& entry : lib_.bmpArray.entries())
        if (host::equalsNoCase(entry.name(), itemName)) return &entry.state;
    return nullptr;
}

// Readings of one item.

std::int16_t modeOfName(const Instance& lib, std::string_view name) {
    // A result of 0 can mean that the name has no readable code, so a caller cannot tell the two
    // cases apart if a code gives 0 as well.
    const auto code = readItemCode(lib, name);
    return code ? modeOfCode(lib, *code) : std::int16_t{0};
}

std::optional<std::string> groupKeyOfItem(Instance& lib, std::int16_t formKey, std::string_view itemName) {
    // The lookup may add a record for the name, which is why this reading needs a library it can
    // change.
    ObjectRecord& item = recordNamed(lib, lib.records.form(formKey), itemName);
    const ObjectRecord* group = groupOfItem(lib, item);
    if (group == nullptr) return std::nullopt;
    return group->groupKey;
}

bool isActiveLatchedItem(Instance& lib, std::int16_t formKey, std::string_view itemName) {
    // Like groupKeyOfItem, this may add a record for a name not seen before.
    return isActiveLatched(lib, recordNamed(lib, lib.records.form(formKey), itemName));
}

}  // namespace olva::test

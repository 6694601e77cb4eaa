/*
 * Tracks unsaved field edits as entries keyed by form, field and row, and mirrors them to one JSON
 * file each. After each step, afterStep finds the open forms' edited fields, notes their value
 * versions and sets due_; keepChanged later copies the texts and writes them. The first sight of a
 * form loads its files as recovered entries, which afterStep gives back to matching fields. An
 * entry that no field of its open form claims in a step is taken as written to its table, and its
 * file goes. formClosed must run while the form's objects can still be read.
 */
#include "host/runtime/input/EditJournal.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/input/EditJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <set>

#include <nlohmann/json.hpp>

#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/objects/Object.h"
#include "host/services/RegularFiles.h"

namespace host {

namespace {

namespace fs = std::filesystem;

constexpr const char* journalFolder = ".edits";
constexpr const char* journalExtension = ".edit";
constexpr std::uintmax_t largestKeptFile = std::uintmax_t{16} * 1024 * 1024;

// A stable name for a key, the same in every run: FNV-1a over its parts.
std::string hashText(const KeptEditKey& key) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::string* part : {&key.form, &key.field, &key.row}) {
        // The line break ends each part, so "ab" with "c" and "a" with "bc" feed different bytes
        // to the hash.
        for (unsigned char c : *part + '\n') {
            hash ^= c;
            hash *= 1099511628211ull;
        }
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    // Fills from the right, lowest four bits first: a hash of 0x1F ends in "1f" after fourteen
    // zeros. The length is fixed at 16 digits.
    for (int i = 15; i >= 0; --i, hash >>= 4) text[static_cast<std::size_t>(i)] = digits[hash & 0xF];
    return text;
}

bool insideTableFrame(const Object& object) {
    for (const Object* parent = object.parent(); parent != nullptr; parent = parent->parent())
        if (parent->is(ObjectClass::tableFrame)) return true;
    return false;
}

// Folder and extension are dropped: "forms/orders.x" gives "orders".
std::string formNameOf(const FormInstance& form) { return form.descriptionPath().stem().string(); }

// A write may take only part of the bytes, so the rest is offered again from where it stopped. An
// interrupted call is repeated; a count of 0 is a failure, as looping on it might never end.
bool writeAll(int descriptor, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// The rename is durable only once the folder that holds the name is synced too.
void syncFolder(const fs::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// The key of a field's edit in the form of that name.
std::optional<KeptEditKey> editKeyOf(const std::string& formName, const Object& object) {
    const FieldObject* bound = object.as<FieldObject>();
    if (bound == nullptr || !bound->tableState.binding.isBound() || insideTableFrame(object)) return std::nullopt;
    const FieldObject& field = *bound;
    const FieldBinding& binding = field.tableState.binding;
    // A filtered field shows the row its filter finds, which the first write of an edit may make.
    std::string row = binding.table + "/" + binding.fieldName + "/";
    // For field "note" of table "orders" the row text is "orders/note/id=5..5" with a filter on
    // id, "orders/note/row 7" with row id 7, and "orders/note/" with neither. The filter goes
    // first, so a row id that turns up later does not change a filtered field's key.
    if (binding.hasFilter())
        row += binding.filterField + "=" + binding.filterLow.toText() + ".." + binding.filterHigh.toText();
    else if (field.tableState.rowId)
        row += "row " + std::to_string(*field.tableState.rowId);
    return KeptEditKey{formName, field.name(), row};
}

}  // namespace

// Works the form's name out anew, which formClosed needs because it has already dropped the form
// from openForms_; afterStep uses the name cached there.
std::optional<KeptEditKey> keptEditKeyOf(const FormInstance& form, const Object& field) {
    return editKeyOf(formNameOf(form), field);
}

bool EditJournal::Entry::isCurrentFor(const FieldObject& field) const {
    // Owners compared, not pointers: the weak reference keeps its field's identity from being
    // taken by another object while it lives.
    const std::weak_ptr<const Object> of = field.weak_from_this();
    // Two weak references of which neither orders before the other share one owner. An entry read
    // from a file has an empty notedFrom, so it does not match a living field.
    return notedVersion == field.valueVersion() && !notedFrom.owner_before(of) && !of.owner_before(notedFrom);
}

// Leaves value as it was, possibly older than the noted version, until take copies the text.
void EditJournal::Entry::note(const FieldObject& field) {
    notedFrom = field.weak_from_this();
    notedVersion = field.valueVersion();
}

void EditJournal::Entry::take(const FieldObject& field) {
    value = field.value();
    note(field);
}

// Taking the field again also moves notedVersion on, so changes made since the last step are in
// the file and the next step does not write them twice.
std::string EditJournal::Entry::textToKeep() {
    if (const std::shared_ptr<const Object> object = notedFrom.lock())
        if (const FieldObject* field = object->as<FieldObject>()) take(*field);
    return value.toText();
}

EditJournal::EditJournal(fs::path workingDirectory, Durability durability)
    : folder_(std::move(workingDirectory) / journalFolder), durability_(durability) {}

// The form's name is only a readable prefix, cut to 64 bytes; the hash tells keys apart. "Order
// list" gives "Order_list-", 16 hex digits and ".edit".
fs::path EditJournal::fileOf(const KeptEditKey& key) const {
    std::string form = key.form.substr(0, 64);
    std::replace_if(form.begin(), form.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return folder_ / (form + "-" + hashText(key) + journalExtension);
}

void EditJournal::readKeptOf(const FormInstance& form) {
    const std::string name = formNameOf(form);
    // Each form name is read once per journal. Entries left by a closed form stay in entries_, so
    // a later opening finds them without the folder.
    if (std::find(formsRead_.begin(), formsRead_.end(), name) != formsRead_.end()) return;
    formsRead_.push_back(name);
    std::error_code failure;
    // A folder that does not exist sets failure and the loop does not start: nothing was kept.
    for (fs::directory_iterator entry(folder_, failure), end; !failure && entry != end; entry.increment(failure)) {
        if (entry->path().extension() != journalExtension) continue;
        std::string fault;
        const auto content = readRegularFile(entry->path(), largestKeptFile, fault);
        if (!content) continue;
        // With exceptions off, broken JSON gives a discarded value, which is no object, and the
        // file is skipped below.
        const auto kept = nlohmann::json::parse(*content, nullptr, false);
        if (!kept.is_object() || kept.value("form", "") != name || !kept.contains("text") || !kept["text"].is_string())
            continue;
        const KeptEditKey key{name, kept.value("field", ""), kept.value("row", "")};
        // A file must bear the name its own key gives, since remove and write look for it only
        // there; a renamed copy is passed over.
        if (fileOf(key) != entry->path()) continue;
        // try_emplace lets an entry already in memory win over the file.
        entries_.try_emplace(key, Entry{Value(kept["text"].get<std::string>()), true, true, {}, 0});
    }
}

const std::optional<KeptEditKey>& EditJournal::BoundField::keyIn(const std::string& formName) {
    const FieldBinding& binding = object->tableState.binding;
    // Compares just the parts that editKeyOf puts in the key: the filter's bounds for a filtered
    // field, else the row id.
    const bool sameRow = binding.hasFilter()
                             ? binding.filterLow.isCopyOf(keyedFilterLow) && binding.filterHigh.isCopyOf(keyedFilterHigh)
                             : object->tableState.rowId == keyedRow;
    if (key && sameRow) return key;
    key = editKeyOf(formName, *object);
    keyedRow = object->tableState.rowId;
    keyedFilterLow = binding.filterLow;
    keyedFilterHigh = binding.filterHigh;
    return key;
}

EditJournal::OpenForm& EditJournal::openFormOf(FormInstance& form) {
    auto found = openForms_.find(&form);
    if (found != openForms_.end()) return found->second;
    // A form seen for the first time: what was kept for its description comes back now, and
    // later steps find its name and fields here without asking the form again.
    readKeptOf(form);
    OpenForm& open = openForms_[&form];
    open.name = formNameOf(form);
    for (Object* object : form.objectsInContainmentOrder())
        if (editKeyOf(open.name, *object)) open.boundFields.emplace_back().object = object->as<FieldObject>();
    return open;
}

std::vector<std::string> EditJournal::afterStep(const std::vector<FormInstance*>& forms, std::int64_t now) {
    std::vector<std::string> restored;
    // Entries claimed in this step get its number in editedAt, which the sweep at the end
    // compares.
    const std::uint64_t step = ++steps_;
    // Fields of a form no longer open are forgotten before another form can take its place.
    for (auto kept = openForms_.begin(); kept != openForms_.end();)
        kept = std::find(forms.begin(), forms.end(), kept->first) == forms.end() ? openForms_.erase(kept) : std::next(kept);
    for (FormInstance* form : forms) {
        OpenForm& open = openFormOf(*form);
        for (BoundField& bound : open.boundFields) {
            FieldObject* object = bound.object;
            FieldTableState& field = object->tableState;
            // A field with no edit, and nothing kept to give back: a step that typed nothing
            // costs nothing here.
            if (!field.modified && entries_.empty()) continue;
            const auto& key = bound.keyIn(open.name);
            if (!key) continue;
            auto found = entries_.find(*key);
            if (!field.modified && found != entries_.end() && found->second.recovered) {
                // Back as the unsaved edit it was: written to the table as any edit is.
                field.modified = true;
                object->showValue(found->second.value);
                found->second.note(*object);  // what the journal holds already
                found->second.recovered = false;
                restored.push_back(object->name());
            }
            if (!field.modified) continue;
            Entry& entry = found != entries_.end() ? found->second : entries_[*key];
            entry.editedAt = step;
            // An edit typed where a recovered one waits takes its place: the waiting text is not
            // given back, and the differing owner makes the new text due.
            entry.recovered = false;
            if (entry.onDisk && entry.isCurrentFor(*object)) continue;
            entry.note(*object);
            entry.onDisk = false;
            // The first change sets the time and later ones do not push it back, so steady typing
            // is still written: changes at 0, 400 and 900 are all due at 1000.
            if (!due_) due_ = now + keepDelay;
        }
    }
    if (entries_.empty()) return restored;
    // The edits of open forms that are no longer edits went to their tables.
    auto ofOpenForm = [&](const std::string& formName) {
        // The loop above has put each of these forms in openForms_, so at finds it.
        return std::any_of(forms.begin(), forms.end(),
                           [&](const FormInstance* form) { return openForms_.at(form).name == formName; });
    };
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        // When a field moves from row 5 to row 6, the entry for row 5 misses this step's number
        // and goes. Recovered entries, and those of forms not open, stay.
        const bool gone = !entry->second.recovered && entry->second.editedAt != step && ofOpenForm(entry->first.form);
        if (gone) remove(entry->first);
        entry = gone ? entries_.erase(entry) : std::next(entry);
    }
    return restored;
}

void EditJournal::formClosed(FormInstance& form) {
    openForms_.erase(&form);
    std::string error;
    for (Object* object : form.objectsInContainmentOrder()) {
        const auto key = keptEditKeyOf(form, *object);
        if (!key) continue;
        // An edit the close could not write stays kept, and waits for the next opening as
        // one kept before a crash does.
        if (const FieldObject* field = object->as<FieldObject>(); field->tableState.modified) {
            Entry& entry = entries_[*key];
            // Copied now, as the field may not live until a later write.
            entry.take(*field);
            entry.onDisk = write(*key, entry.value.toText(), error);
            // Also shields the entry from the sweep in afterStep while another form of the same
            // name is open.
            entry.recovered = true;
            continue;
        }
        auto found = entries_.find(*key);
        if (found == entries_.end() || found->second.recovered) continue;
        remove(*key);
        entries_.erase(found);
    }
}

bool EditJournal::keepChanged(std::string& error) {
    due_.reset();
    bool kept = true;
    for (auto& [key, entry] : entries_) {
        // A failed entry stays off disk, so the next step that finds its field still modified sets
        // due_ again.
        if (entry.onDisk || entry.recovered) continue;
        if (write(key, entry.textToKeep(), error))
            entry.onDisk = true;
        else
            kept = false;
    }
    return kept;
}

bool EditJournal::write(const KeptEditKey& key, const std::string& text, std::string& error) {
    std::error_code failure;
    fs::create_directories(folder_, failure);
    const fs::path file = fileOf(key);
    // The added ending changes the extension, so readKeptOf ignores a partial file left by a
    // crash.
    const fs::path partial = file.string() + ".partial";
    const std::string content =
        nlohmann::json{{"form", key.form}, {"field", key.field}, {"row", key.row}, {"text", text}}.dump(-1, ' ', false,
                                                                                                         nlohmann::json::error_handler_t::replace);
    const int descriptor = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    // The content is synced before the rename, so after a power cut the final name does not stand
    // for unwritten bytes. Until the rename, the earlier file stays whole.
    bool written = descriptor >= 0 && writeAll(descriptor, content) && (!synced() || ::fsync(descriptor) == 0);
    const int why = errno;
    if (descriptor >= 0) ::close(descriptor);
    written = written && ::rename(partial.c_str(), file.c_str()) == 0;
    if (!written) {
        error = "cannot keep the unsaved edit of " + key.field + " in " + file.string() + ": " + std::strerror(why);
        ::unlink(partial.c_str());
        return false;
    }
    if (synced()) syncFolder(folder_);
    return true;
}

void EditJournal::remove(const KeptEditKey& key) {
    std::error_code failure;
    // fs::remove is false when there was no file, as for an edit that reached its table before it
    // was ever kept; the folder then needs no sync.
    if (fs::remove(fileOf(key), failure) && synced()) syncFolder(folder_);
}

}  // namespace host

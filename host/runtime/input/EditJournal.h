#pragma once
// The edits of bound fields that are not in their tables yet, kept on disk so that a crash, a
// kill or a power cut loses no typing. A table is written only when its field moves to another
// row or its form closes (TableBinding.h); until then the journal holds each field's edit in a
// file of its own in the working directory's folder `.edits`, written within keepDelay of the
// change (a new file beside the old one, synced, then renamed over it) and removed once the edit
// is in its table.
//
// When a form opens again after a crash, a field that shows the row an edit was kept for, and
// holds no edit of its own, gets the edit back as an unsaved edit, to be written as any other.
//
// The journal knows a field only by what identifies its edit: the form, the field and the row
// (KeptEditKey); the runtime hands it the fields of its open forms after each step. A table
// store that cannot write for a while keeps its edits here the same way.
//
// Durability (Durability.h): on the disk, every kept file and the removal of one is synced, so
// a power cut loses at most the last keepDelay of typing. In the kernel (a session's own copy
// of the data), nothing is synced: a crash of the program still loses nothing kept, since what
// has been written reaches the disk without the program; a power cut may lose any of it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/api/Value.h"
#include "host/services/Durability.h"

namespace host {

class FormInstance;
class FieldObject;
class Object;

// What an edit is kept under: the form (its description's name), the field, and the row of the
// table the field shows.
struct KeptEditKey {
    std::string form;
    std::string field;
    std::string row;  // table, column and row (or filter) as one text
    auto operator<=>(const KeptEditKey&) const = default;
};

class EditJournal {
public:
    // How soon after a change the edit is on disk.
    static constexpr std::int64_t keepDelay = 1000;

    explicit EditJournal(std::filesystem::path workingDirectory, Durability durability = Durability::onDisk);

    // After a step, at now: every bound field of forms with an edit is due to be kept by
    // now + keepDelay if it changed; a field whose edit has gone to its table (no edit at the
    // row it was kept for) has its file removed; a field that shows the row of an edit kept
    // before the crash, with no edit of its own, gets it back. The names of those fields.
    std::vector<std::string> afterStep(const std::vector<FormInstance*>& forms, std::int64_t now);
    // A form closed, its edits written where they could be: what was written is removed, what
    // was not is kept at once.
    void formClosed(FormInstance& form);

    // When the next edit is due to be kept; nothing when every edit is on disk.
    std::optional<std::int64_t> nextDue() const { return due_; }
    // Keeps every edit that changed since it was kept; false with error when a file cannot be written.
    bool keepChanged(std::string& error);

    const std::filesystem::path& folder() const { return folder_; }

private:
    struct Entry {
        // The edit as it was last taken from its field, read back from its file, or written.
        // A step only notes which version of the field's value the entry is behind: the text
        // is taken when it is written, so that typing into a long note copies it once a second
        // rather than at every key.
        Value value;
        bool onDisk = false;    // the file holds text
        bool recovered = false; // read from a file left by an earlier run, not given back yet
        // The field and the version of its value the edit was noted from: a step that finds
        // the same version of the same field compares and copies no text.
        std::weak_ptr<const Object> notedFrom;
        std::uint64_t notedVersion = 0;

        bool isCurrentFor(const FieldObject& field) const;
        void note(const FieldObject& field);
        void take(const FieldObject& field);  // note and copy its value
        // The text to write: the field's value as it stands while the field lives, else the
        // one taken last.
        std::string textToKeep();
        std::uint64_t editedAt = 0;  // the last step that found its field holding the edit
    };

    void readKeptOf(const FormInstance& form);
    // An open form as the journal knows it: its description's name and its bound fields
    // outside table frames, found once, as a form keeps its objects and its description.
    // A bound field with its key, made again only when the row it shows may have changed.
    struct BoundField {
        FieldObject* object = nullptr;
        std::optional<KeptEditKey> key;
        std::optional<std::int64_t> keyedRow;
        Value keyedFilterLow;
        Value keyedFilterHigh;
        const std::optional<KeptEditKey>& keyIn(const std::string& formName);
    };
    struct OpenForm {
        std::string name;
        std::vector<BoundField> boundFields;
    };
    OpenForm& openFormOf(FormInstance& form);
    std::filesystem::path fileOf(const KeptEditKey& key) const;
    bool write(const KeptEditKey& key, const std::string& text, std::string& error);
    void remove(const KeptEditKey& key);
    bool synced() const { return durability_ == Durability::onDisk; }

    std::filesystem::path folder_;
    Durability durability_;
    std::map<KeptEditKey, Entry> entries_;
    std::vector<std::string> formsRead_;  // forms whose kept files have been read
    std::map<const FormInstance*, OpenForm> openForms_;
    std::optional<std::int64_t> due_;
    std::uint64_t steps_ = 0;
};

// The key of the edit a bound field outside a table frame holds at the row it shows; nothing
// for any other object.
std::optional<KeptEditKey> keptEditKeyOf(const FormInstance& form, const Object& field);

}  // namespace host

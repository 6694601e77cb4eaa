#pragma once
// What the library's tables name, resolved once. Every object of a form that an event or a
// table names gets one record, found again by its handle (every event) or by its name (the
// tables' own keys, compared without regard to letter case; names are unique on a form). A
// record reads its name when it is made (item code, mode, latching, sequence number) and what
// the object is (class, full name, container) when the library first meets the object on its
// form; names never change, so neither ever has to be read again.
//
// The per-form state lives in the records as references between them: the focus record, the
// pressed items and the default button on the form's record; each group's active item and its
// links on the group's record; a main tab's remembered sub-tab on the tab's record.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/api/DynArray.h"
#include "host/api/Picture.h"
#include "host/api/UIObject.h"

namespace olva {

struct FormRecord;

// What a name says, read by the library's rules (ItemNames.h) when the record is made.
struct NameReading {
    std::optional<std::int16_t> code;       // the item code; nothing when the name does not read
    std::optional<std::int16_t> paintCode;  // the code characters as painting reads them (fewer where the name ends)
    bool hasPrefix = false;
    std::int16_t mode = 0;
    bool latches = false;
    std::int16_t sequence = 0;  // the last two characters as a number
};

struct ObjectRecord {
    ObjectRecord(FormRecord& owner, std::string_view objectName);
    ObjectRecord(const ObjectRecord&) = delete;
    ObjectRecord& operator=(const ObjectRecord&) = delete;

    FormRecord& form;
    const std::string name;  // as the object, or the table entry that named it first, spells it
    const std::string foldedName;  // the name in lower case: what names are sorted by
    // The place of foldedName among the form's records in sorted order, while the form's
    // nameRanksMadeAt holds (FormRecord).
    std::size_t nameRank = 0;
    NameReading reading;

    // The object itself, once met. Nothing below is known before.
    host::UIObject handle;
    bool met = false;
    bool isBitmap = false;
    std::string fullName;
    std::string groupKey;           // form key, ".", full name: the record's key as a group
    std::int16_t groupNumber = 0;   // the last two characters of the full name as a number
    ObjectRecord* container = nullptr;

    // As a group.
    ObjectRecord* active = nullptr;  // the group's active item; none when there is no entry
    std::string activeKeyPath;       // the group's path as the active entry's key spelled it
    ObjectRecord* linkDown = nullptr;  // main group: the sub-group it switches
    ObjectRecord* linkUp = nullptr;    // sub-group: the main group it reports to
    std::string linkDownName;          // the linked group's full name as the link stores it (lower case)
    std::string linkUpName;
    std::string linkDownKeyPath;       // the group's own path as the link's key spells it (lower case)
    std::string linkUpKeyPath;

    // As a main tab of a link: the sub-tab to switch on when it is operated.
    ObjectRecord* linkMemory = nullptr;

    // Whether the object is a tab stop, as of a version of the registry (0: not looked up).
    std::uint64_t tabStopVersion = 0;
    bool tabStop = true;

    // The picture of each image state, as of a version of the image cache (0: none known).
    std::uint64_t looksVersion = 0;
    std::array<const host::Picture*, 7> looks{};
};

// One form key's records and its state. The key is the form's window handle.
struct FormRecord {
    explicit FormRecord(std::int16_t formKey) : key(formKey), keyText(std::to_string(formKey)) {}
    FormRecord(const FormRecord&) = delete;
    FormRecord& operator=(const FormRecord&) = delete;

    const std::int16_t key;
    const std::string keyText;

    ObjectRecord* focus = nullptr;          // the item with the library's focus
    ObjectRecord* pressed = nullptr;        // the item under a left press or a key's push
    ObjectRecord* rightPressed = nullptr;   // the item under a right press
    ObjectRecord* defaultButton = nullptr;  // the form's default push button
    bool defaultShown = false;

    std::deque<ObjectRecord> objects;  // every record of the form, in the order they were made
    // The number of records when their name ranks were given: they hold while it is the
    // number of records still.
    std::size_t nameRanksMadeAt = static_cast<std::size_t>(-1);
    host::DynArray<ObjectRecord*> byName;
    std::unordered_map<const void*, ObjectRecord*> byObject;  // by the identity of the object met

    // Counts the changes of the groups' activeKeyPath.
    std::uint64_t activeKeyPathChanges = 0;
    // The groups that have an activeKeyPath, in the order of those paths without regard to case
    // (the order a state report lists the active items in), as of the number of records and of
    // the changes of the paths when it was made: a report after every frame sorts nothing.
    struct ActiveOrder {
        std::vector<const ObjectRecord*> groups;
        std::size_t records = static_cast<std::size_t>(-1);
        std::uint64_t pathChanges = 0;
    };
    ActiveOrder activeOrder;
};

// The records of every form key the library has seen.
class Records {
public:
    // The form key's records, made when the key is new.
    FormRecord& form(std::int16_t formKey) {
        if (lastUsed_ != nullptr && lastUsed_->key == formKey) return *lastUsed_;
        return formAfterSearch(formKey);
    }
    FormRecord* findForm(std::int16_t formKey) const {
        if (lastUsed_ != nullptr && lastUsed_->key == formKey) return lastUsed_;
        return findAfterSearch(formKey);
    }

    // Drops the form key's records and with them its state: the key's form has closed.
    void dropForm(std::int16_t formKey);
    std::size_t formCount() const { return forms_.size(); }

    template <class Visit>
    void forEachForm(Visit&& visit) const {
        for (const auto& form : forms_) visit(*form);
    }

private:
    FormRecord& formAfterSearch(std::int16_t formKey);
    FormRecord* findAfterSearch(std::int16_t formKey) const;

    std::vector<std::unique_ptr<FormRecord>> forms_;
    mutable FormRecord* lastUsed_ = nullptr;
};

}  // namespace olva

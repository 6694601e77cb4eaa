#pragma once
// The library's tables by their keys, as texts: the form key ("9100"), the group key (form
// key, ".", the group's full name), the main tab's key (form key, ".", the tab's name), item
// names. Each reads and writes the records (Records.h) that hold the state, so a table and
// the event steps always agree; keys and names compare without regard to letter case.
//
// The event steps work on the records directly; these are the tables as the library's rules
// state them, for a step that only has a key, and for looking at the state from outside.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/api/Picture.h"
#include "host/api/Text.h"
#include "host/api/UIObject.h"
#include "library/items/Records.h"

namespace olva {

struct Instance;

// A form key's table of items: form key -> the name of an item (the focus record, the
// default button).
class FormItemTable {
public:
    FormItemTable(Instance& lib, ObjectRecord* FormRecord::*field) : lib_(lib), field_(field) {}

    const std::string* find(std::string_view formKey) const;
    bool contains(std::string_view formKey) const { return find(formKey) != nullptr; }
    void set(std::string_view formKey, std::string_view itemName);
    void removeItem(std::string_view formKey);
    void empty();

private:
    Instance& lib_;
    ObjectRecord* FormRecord::*field_;
};

// A form key's table of handles: form key -> the item under a press.
class FormHandleTable {
public:
    FormHandleTable(Instance& lib, ObjectRecord* FormRecord::*field) : lib_(lib), field_(field) {}

    const host::UIObject* find(std::string_view formKey) const;
    bool contains(std::string_view formKey) const { return find(formKey) != nullptr; }
    void set(std::string_view formKey, const host::UIObject& item);
    void removeItem(std::string_view formKey);
    void empty();

private:
    Instance& lib_;
    ObjectRecord* FormRecord::*field_;
};

// form key -> present while the default push button is shown.
class DefaultShownTable {
public:
    explicit DefaultShownTable(Instance& lib) : lib_(lib) {}

    bool contains(std::string_view formKey) const;
    void set(std::string_view formKey, bool shown);  // only the entry's presence counts, as for any value
    void removeItem(std::string_view formKey);
    void empty();

private:
    Instance& lib_;
};

// group key -> the group's active item.
class ActiveItemTable {
public:
    explicit ActiveItemTable(Instance& lib) : lib_(lib) {}

    const std::string* find(std::string_view groupKey) const;
    bool contains(std::string_view groupKey) const { return find(groupKey) != nullptr; }
    void set(std::string_view groupKey, std::string_view itemName);
    void removeItem(std::string_view groupKey);
    void empty();
    bool isEmpty() const { return size() == 0; }
    std::size_t size() const;
    // Every entry, keys spelled as they were first given, in no set order.
    template <class Visit>
    void forEach(Visit&& visit) const {
        for (const auto& [key, item] : entries()) visit(key, item);
    }
    std::vector<std::string> keys() const;

private:
    std::vector<std::pair<std::string, std::string>> entries() const;
    Instance& lib_;
};

// The links of tab groups in one direction: group key (lower case) -> the full name (lower
// case) of the group linked to it: linkDown from a main group to its sub-group, linkUp back.
class LinkTable {
public:
    struct Fields {
        ObjectRecord* ObjectRecord::*link;
        std::string ObjectRecord::*linkName;
        std::string ObjectRecord::*keyPath;
    };
    LinkTable(Instance& lib, Fields fields) : lib_(lib), fields_(fields) {}

    const std::string* find(std::string_view groupKey) const;
    bool contains(std::string_view groupKey) const { return find(groupKey) != nullptr; }
    // Links the group of the key to the group that the full name names.
    void set(std::string_view groupKey, std::string_view linkedName);
    void removeItem(std::string_view groupKey);
    void empty();
    bool isEmpty() const { return size() == 0; }
    std::size_t size() const;
    std::vector<std::string> keys() const;

private:
    Instance& lib_;
    Fields fields_;
};

// The main tabs' memory: form key, ".", a main tab's name -> the sub-tab it switches on.
class LinkMemoryTable {
public:
    explicit LinkMemoryTable(Instance& lib) : lib_(lib) {}

    const std::string* find(std::string_view tabKey) const;
    bool contains(std::string_view tabKey) const { return find(tabKey) != nullptr; }
    void set(std::string_view tabKey, std::string_view subTabName);
    void removeItem(std::string_view tabKey);
    void empty();
    bool isEmpty() const;

private:
    Instance& lib_;
};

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
    // the steps put items of before empties the batch first. Every step puts a few items in,
    // so this is kept inline.
    void put(ObjectRecord& item, std::int16_t state, std::string_view spelling = {}) {
        // Items are told apart by name on one form only: what a step on another form left goes
        // first, or it would be painted on this form's items of the same names.
        if (form_ != &item.form) {
            entries_.clear();
            form_ = &item.form;
        }
        addEntry(item, state, spelling);
    }
    void clear() { entries_.clear(); }
    // Drops what the steps put in for a form that has closed.
    void dropForm(const FormRecord& form) {
        if (form_ != &form) return;
        entries_.clear();
        form_ = nullptr;
    }
    const std::vector<Entry>& entries() const { return entries_; }

    // The table's way, by item names on the calling form.
    const std::int16_t* find(std::string_view itemName) const;
    void set(std::string_view itemName, std::int16_t state);
    void empty() { clear(); }
    bool isEmpty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    template <class Visit>
    void forEach(Visit&& visit) const {
        for (const Entry& entry : entries_) visit(entry.name(), entry.state);
    }

private:
    void addEntry(ObjectRecord& item, std::int16_t state, std::string_view spelling) {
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

    Instance& lib_;
    std::vector<Entry> entries_;
    const FormRecord* form_ = nullptr;  // the form whose items the steps put in last
};

// The image cache: image code -> picture. Every change moves its version on, so that the
// pictures records keep of their looks (Records.h) are known to be current.
class ImageCache {
public:
    using Map = std::unordered_map<std::int32_t, host::Picture>;

    ImageCache() = default;
    ImageCache(const ImageCache& other) : pictures_(other.pictures_) {}
    ImageCache& operator=(const ImageCache& other) {
        pictures_ = other.pictures_;
        ++version_;
        return *this;
    }
    void replace(Map pictures) {
        pictures_ = std::move(pictures);
        ++version_;
    }

    const host::Picture* find(std::int32_t imageCode) const {
        auto found = pictures_.find(imageCode);
        return found != pictures_.end() ? &found->second : nullptr;
    }
    const host::Picture& at(std::int32_t imageCode) const { return pictures_.at(imageCode); }
    bool contains(std::int32_t imageCode) const { return pictures_.contains(imageCode); }
    const host::Picture& insert_or_assign(std::int32_t imageCode, host::Picture picture) {
        ++version_;
        return pictures_.insert_or_assign(imageCode, std::move(picture)).first->second;
    }
    void clear() {
        pictures_.clear();
        ++version_;
    }
    std::size_t size() const { return pictures_.size(); }
    bool empty() const { return pictures_.empty(); }
    std::uint64_t version() const { return version_; }

private:
    Map pictures_;
    std::uint64_t version_ = 1;
};

// A form key read back from its text; nothing for a text that is no form key.
std::optional<std::int16_t> formKeyOfText(std::string_view text);

}  // namespace olva

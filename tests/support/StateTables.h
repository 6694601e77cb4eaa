#pragma once
// The library's state read and written by the keys of its tables, as texts: the form key
// ("9100"), the group key (form key, ".", the group's full name), the main tab's key (form key,
// ".", the tab's name), item names. Each reads and writes the records (Records.h) that hold the
// state, so a test that sets up or checks the state by key and the event steps always agree;
// keys and names compare without regard to letter case.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/api/UIObject.h"
#include "library/items/Instance.h"
#include "library/items/Records.h"

namespace olva::test {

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

// The paint batch read by item names: item -> image state.
class PaintBatchTable {
public:
    explicit PaintBatchTable(Instance& lib) : lib_(lib) {}

    const std::int16_t* find(std::string_view itemName) const;
    // By an item's name on the calling form, as a step puts the item in.
    void set(std::string_view itemName, std::int16_t state);
    void empty() { lib_.bmpArray.clear(); }
    bool isEmpty() const { return lib_.bmpArray.entries().empty(); }
    std::size_t size() const { return lib_.bmpArray.entries().size(); }
    template <class Visit>
    void forEach(Visit&& visit) const {
        for (const PaintBatch::Entry& entry : lib_.bmpArray.entries()) visit(entry.name(), entry.state);
    }

private:
    Instance& lib_;
};

// Every table of one library instance, by the names the library gives its state.
struct StateTables {
    explicit StateTables(Instance& lib) : lib(lib) {}

    Instance& lib;
    FormItemTable inFocusUio{lib, &FormRecord::focus};                 // form key -> item with the library's focus
    ActiveItemTable activeItm{lib};                                    // group key -> the group's active item
    FormHandleTable ovxPressed{lib, &FormRecord::pressed};             // form key -> item under a left press or key push
    FormHandleTable mausRightPressed{lib, &FormRecord::rightPressed};  // form key -> item under a right press
    FormItemTable defaultOvx{lib, &FormRecord::defaultButton};         // form key -> the default push button
    DefaultShownTable defaultSet{lib};                                 // form key -> present while the default is shown
    // main group key -> sub-group full name; sub-group key -> main group full name
    LinkTable linkDown{lib, {&ObjectRecord::linkDown, &ObjectRecord::linkDownName, &ObjectRecord::linkDownKeyPath}};
    LinkTable linkUp{lib, {&ObjectRecord::linkUp, &ObjectRecord::linkUpName, &ObjectRecord::linkUpKeyPath}};
    LinkMemoryTable linkData{lib};                                     // form key "." main tab -> sub-tab to switch on
    PaintBatchTable bmpArray{lib};                                     // the paint batch: item -> image state
};

// Readings of one item by its name.

// Mode of a name: 0 when it does not read.
std::int16_t modeOfName(const Instance& lib, std::string_view name);
// The group key of a named item's own group, or nothing when it cannot be attached.
std::optional<std::string> groupKeyOfItem(Instance& lib, std::int16_t formKey, std::string_view itemName);
// True when the item latches and is the active item of its own group.
bool isActiveLatchedItem(Instance& lib, std::int16_t formKey, std::string_view itemName);

}  // namespace olva::test

#pragma once
// What a library module can tell a scripted session about the item state it keeps for one
// form. A module instance offers it by deriving from StateReport as well as ModuleInstance;
// the session reads it and changes nothing.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace host {

struct FormItemState {
    std::string focusItem;    // the item with the library's focus; empty when none
    std::string pressedItem;  // the item under a left press; empty when none
    std::string defaultItem;  // the form's default push button; empty when none is named
    bool defaultShown = false;
    // Each group's active item: the group's full name (without the form key) and the item.
    std::vector<std::pair<std::string, std::string>> activeItems;
    // Each linked pair of groups: the main group's full name and its sub-group's, lower-cased.
    std::vector<std::pair<std::string, std::string>> linkedGroups;
    // The full names of the objects the library took out of the tab stops.
    std::vector<std::string> offTabStops;

    bool operator==(const FormItemState&) const = default;
};

class StateReport {
public:
    virtual ~StateReport() = default;
    FormItemState itemState(std::uint16_t windowHandle) const {
        FormItemState state;
        writeItemState(windowHandle, state);
        return state;
    }
    // The same written over a state kept from before: a reader that asks after every frame
    // reuses the room of its texts.
    virtual void writeItemState(std::uint16_t windowHandle, FormItemState& state) const = 0;
};

}  // namespace host

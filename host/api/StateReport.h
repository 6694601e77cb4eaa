#pragma once
// What a library module can tell a scripted session about the item state it keeps for one
// form. A module instance offers it by deriving from StateReport as well as ModuleInstance;
// the session reads it and changes nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/api/Picture.h"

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

// The look the item with the library's focus has without the focus.
struct LookWithoutFocus {
    std::string item;  // the item's name
    Picture picture;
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
    // How many forms the module keeps state for: the open forms it has met, none closed.
    virtual std::size_t formsKept() const = 0;
    // How the form's focus item looks without the focus, for a front end that shows the form
    // in a window the person does not work in; nothing when no item has the focus or that
    // look has no picture. Reports nothing and paints nothing.
    virtual std::optional<LookWithoutFocus> focusItemWithoutFocus(std::uint16_t) { return std::nullopt; }
};

}  // namespace host

#pragma once
// The keys of the page: a browser's key value (KeyboardEvent.key) as the physical key the host
// takes, on a US keyboard as scripted sessions type them.

#include <optional>
#include <span>
#include <string_view>

#include "host/play/KeyNames.h"

namespace host::desk {

// A named key the page forwards (KeyboardEvent.key), the host key it is and the character it
// types, if any. The table is made from PageKeys.json, as the page's list of them is.
struct NamedPageKey {
    std::string_view key;
    int vCharCode;
    std::string_view character;
};

std::span<const NamedPageKey> namedPageKeys();

// Named keys (Enter, Tab, " ", the arrows, Escape, F1, Backspace, Delete, Home, End, PageUp,
// PageDown) and any one printable character (its own key and Shift state), with the modifier
// keys held as given; nothing for every other key, which the page keeps for the browser.
std::optional<play::KeyStroke> keyOfPage(std::string_view key, KeyModifiers modifiers);

// A character that types nothing: a control character (line break, tab, DEL and the rest).
bool isControlCharacter(std::string_view character);

}  // namespace host::desk

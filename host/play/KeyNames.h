#pragma once
// The keys a script names (`key Enter`, `key a`, `key Ctrl+Shift+End`) and the keys typed for
// a text (`type ...`), as the physical keys of a US keyboard: a virtual key code, the typed
// character for printable keys, and the modifier keys held.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/api/Events.h"

namespace host::play {

struct KeyStroke {
    int vCharCode = 0;
    std::string character;  // the typed text; empty for keys that type nothing
    bool shift = false;
    bool control = false;
    bool alt = false;

    KeyModifiers modifiers() const { return {shift, control, alt}; }
    bool operator==(const KeyStroke&) const = default;
};

// Enter, Space, Tab, BackTab, Left, Right, Up, Down, Esc, Home, End, PageUp, PageDown,
// Backspace, Delete, F1 to F12 (in any letter case), or one printable character; each after
// any of the prefixes Ctrl+, Shift+ and Alt+ (in any order and letter case). A letter after
// Ctrl+ or Alt+ names its key whatever its case, Shift coming only from Shift+; a character
// alone or after Shift+ alone is the key that types it. Nothing for any other text.
std::optional<KeyStroke> keyNamed(std::string_view name);

// The key that types one character (a UTF-8 sequence); characters beyond ASCII type
// themselves on a key without a code.
KeyStroke keyTyping(std::string_view character);

// The keys that type a text, one a character.
std::vector<KeyStroke> keysTyping(std::string_view text);

}  // namespace host::play

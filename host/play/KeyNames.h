#pragma once
// The keys a script names (`key Enter`, `key a`) and the keys typed for a text (`type ...`),
// as the physical keys of a US keyboard: a virtual key code, the typed character for
// printable keys, and whether Shift is held.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::play {

struct KeyStroke {
    int vCharCode = 0;
    std::string character;  // the typed text; empty for keys that type nothing
    bool shift = false;

    bool operator==(const KeyStroke&) const = default;
};

// Enter, Space, Tab, BackTab, Left, Right, Up, Down, Esc, F1 (in any letter case), or one
// printable character; nothing for any other text.
std::optional<KeyStroke> keyNamed(std::string_view name);

// The key that types one character (a UTF-8 sequence); characters beyond ASCII type
// themselves on a key without a code.
KeyStroke keyTyping(std::string_view character);

// The keys that type a text, one a character.
std::vector<KeyStroke> keysTyping(std::string_view text);

}  // namespace host::play

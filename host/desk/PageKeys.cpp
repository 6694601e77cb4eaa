/*
 * Turns the key name a browser reports into a key stroke. Names in the table are matched first and
 * keep all three modifiers as sent. Another key must be typed by exactly one stroke, which brings
 * its own Shift, and takes just Control and Alt from the page.
 */
#include "host/desk/PageKeys.h"

#include <array>

#include "host/api/Constants.h"

namespace host::desk {

namespace {

struct NamedPageKey {
    std::string_view key;
    int vCharCode;
    std::string_view character;
};

constexpr std::array<NamedPageKey, 15> namedPageKeys{{
    {"Enter", VK_Return, ""},
    {"Tab", VK_Tab, ""},
    {" ", VK_Space, " "},
    {"ArrowLeft", VK_Left, ""},
    {"ArrowRight", VK_Right, ""},
    {"ArrowUp", VK_Up, ""},
    {"ArrowDown", VK_Down, ""},
    {"Escape", VK_Escape, ""},
    {"F1", VK_F1, ""},
    {"Backspace", VK_Back, ""},
    {"Delete", VK_Delete, ""},
    {"Home", VK_Home, ""},
    {"End", VK_End, ""},
    {"PageUp", VK_PageUp, ""},
    {"PageDown", VK_PageDown, ""},
}};

}  // namespace

bool isControlCharacter(std::string_view text) {
    // Where char is signed, a byte such as 0xE9 is negative and would pass as below 0x20 without
    // the cast.
    return text.size() == 1 && (static_cast<unsigned char>(text[0]) < 0x20 || text[0] == 0x7F);
}

std::optional<play::KeyStroke> keyOfPage(std::string_view key, KeyModifiers modifiers) {
    for (const NamedPageKey& named : namedPageKeys)
        if (named.key == key)
            return play::KeyStroke{named.vCharCode, std::string(named.character), modifiers.shift, modifiers.control,
                                   modifiers.alt};
    // One character, as the browser reports a printable key: its own key decides Shift.
    if (key.empty() || isControlCharacter(key) || play::keysTyping(key).size() != 1) return std::nullopt;
    play::KeyStroke stroke = play::keyTyping(key);
    stroke.control = modifiers.control;
    stroke.alt = modifiers.alt;
    return stroke;
}

}  // namespace host::desk

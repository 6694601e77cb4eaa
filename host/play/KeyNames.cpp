/*
 * Turns key names and texts into key strokes. keyNamed strips modifier prefixes from the front of
 * a name, then takes what is left as a named key or as one character; keysTyping cuts a text into
 * UTF-8 characters. Characters from both go through keyTyping, which finds a key code for ASCII
 * and gives longer sequences none. The tables are constant and nothing is kept between calls, so
 * the order of calls does not matter.
 */
#include "host/play/KeyNames.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "host/api/Constants.h"

namespace host::play {

namespace {

struct NamedKey {
    std::string_view name;
    KeyStroke stroke;
};

bool equalIgnoringCase(std::string_view left, std::string_view right) {
    if (left.size() != right.size()) return false;
    for (std::size_t index = 0; index < left.size(); ++index) {
        // The casts matter: std::tolower is undefined for negative values other than EOF, and
        // bytes of a UTF-8 sequence are negative where char is signed.
        if (std::tolower(static_cast<unsigned char>(left[index])) !=
            std::tolower(static_cast<unsigned char>(right[index])))
            return false;
    }
    return true;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && equalIgnoringCase(text.substr(0, start.size()), start);
}

// F2 to F11 are counted on from VK_F1, so F5 is VK_F1 + 4; this relies on the codes running
// without a gap. BackTab is the Tab key with Shift already set.
const std::array<NamedKey, 27>& namedKeys() {
    static const std::array<NamedKey, 27> keys{{
        {"Enter", {VK_Return, "", false}},
        {"Space", {VK_Space, " ", false}},
        {"Tab", {VK_Tab, "", false}},
        {"BackTab", {VK_Tab, "", true}},
        {"Left", {VK_Left, "", false}},
        {"Right", {VK_Right, "", false}},
        {"Up", {VK_Up, "", false}},
        {"Down", {VK_Down, "", false}},
        {"Esc", {VK_Escape, "", false}},
        {"F1", {VK_F1, "", false}},
        {"Home", {VK_Home, "", false}},
        {"End", {VK_End, "", false}},
        {"PageUp", {VK_PageUp, "", false}},
        {"PageDown", {VK_PageDown, "", false}},
        {"Backspace", {VK_Back, "", false}},
        {"Delete", {VK_Delete, "", false}},
        {"F2", {VK_F1 + 1, "", false}},
        {"F3", {VK_F1 + 2, "", false}},
        {"F4", {VK_F1 + 3, "", false}},
        {"F5", {VK_F1 + 4, "", false}},
        {"F6", {VK_F1 + 5, "", false}},
        {"F7", {VK_F1 + 6, "", false}},
        {"F8", {VK_F1 + 7, "", false}},
        {"F9", {VK_F1 + 8, "", false}},
        {"F10", {VK_F1 + 9, "", false}},
        {"F11", {VK_F1 + 10, "", false}},
        {"F12", {VK_F12, "", false}},
    }};
    return keys;
}

struct Prefix {
    std::string_view name;
    // A pointer to the flag that the prefix sets, so that keyNamed can switch it on without a case
    // for each modifier.
    bool KeyStroke::*modifier;
};

constexpr std::array<Prefix, 3> prefixes{{
    {"Ctrl+", &KeyStroke::control},
    {"Shift+", &KeyStroke::shift},
    {"Alt+", &KeyStroke::alt},
}};



// Punctuation keys of a US keyboard: the key's code, its character, and the character it
// types with Shift.
struct PunctuationKey {
    int vCharCode;
    char plain;
    char shifted;
};

constexpr std::array<PunctuationKey, 11> punctuationKeys{{
    {186, ';', ':'}, {187, '=', '+'}, {188, ',', '<'}, {189, '-', '_'}, {190, '.', '>'},
    {191, '/', '?'}, {192, '`', '~'}, {219, '[', '{'}, {220, '\\', '|'}, {221, ']', '}'},
    {222, '\'', '"'},
}};

// The characters that Shift gives on the digit keys 0 to 9.
constexpr std::string_view shiftedDigits = ")!@#$%^&*(";

KeyStroke asciiKey(char character) {
    const std::string typed(1, character);
    if (character == ' ') return {VK_Space, typed, false};
    // Both cases of a letter share the code of the capital: `h` and `H` give 72, and only `H`
    // carries Shift.
    if (character >= 'a' && character <= 'z') return {character - 'a' + 'A', typed, false};
    if (character >= 'A' && character <= 'Z') return {character, typed, true};
    if (character >= '0' && character <= '9') return {character, typed, false};
    // The position in shiftedDigits is the digit: `$` stands at 4, so it gives the code of '4',
    // which is 52, with Shift.
    if (auto digit = shiftedDigits.find(character); digit != std::string_view::npos)
        return {static_cast<int>('0' + digit), typed, true};
    for (const auto& key : punctuationKeys) {
        if (key.plain == character) return {key.vCharCode, typed, false};
        if (key.shifted == character) return {key.vCharCode, typed, true};
    }
    // Control characters and stray bytes beyond ASCII end here: they keep their text but have no
    // key code.
    return {0, typed, false};
}

// Length of the UTF-8 sequence that starts with this byte (1 for a stray continuation byte).
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// A key named without prefixes: a named key, or the key that types one printable character.
std::optional<KeyStroke> plainKeyNamed(std::string_view name) {
    for (const auto& key : namedKeys()) {
        if (equalIgnoringCase(key.name, name)) return key.stroke;
    }
    if (name.empty()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(name.front());
    // The rest must be exactly one character as its first byte tells: `é` has two bytes and
    // passes, while `ab` starts with a one-byte character and is refused.
    if (sequenceLength(lead) != name.size()) return std::nullopt;
    if (name.size() == 1 && (lead < 0x20 || lead == 0x7F)) return std::nullopt;
    return keyTyping(name);
}

bool isLetter(std::string_view name) {
    return name.size() == 1 && std::isalpha(static_cast<unsigned char>(name.front())) != 0;
}

}  // namespace

std::optional<KeyStroke> keyNamed(std::string_view name) {
    KeyStroke held;
    // A name that is itself a key ("+") is taken before any prefix is looked for.
    while (name.size() > 1) {
        // Prefixes come off one at a time, in whatever order they were written. `Ctrl++` leaves
        // `+`, which the loop no longer touches, and `Ctrl+` alone leaves an empty name, which is
        // no key.
        auto prefix = std::find_if(prefixes.begin(), prefixes.end(),
                                   [&](const Prefix& candidate) { return startsWithIgnoringCase(name, candidate.name); });
        if (prefix == prefixes.end()) break;
        held.*(prefix->modifier) = true;
        name.remove_prefix(prefix->name.size());
    }
    std::optional<KeyStroke> key;
    if (isLetter(name) && (held.control || held.alt || held.shift)) {
        // With Ctrl or Alt a letter names its key; with Shift alone it is the capital it types.
        const auto written = static_cast<unsigned char>(name.front());
        // `Ctrl+A` becomes `a` with code 65 and no Shift, whereas `Shift+a` becomes `A`, also code
        // 65, with Shift.
        const char letter = static_cast<char>(held.control || held.alt ? std::tolower(written) : std::toupper(written));
        key = keyTyping(std::string_view(&letter, 1));
    } else {
        key = plainKeyNamed(name);
    }
    if (!key) return std::nullopt;
    // Shift is combined, not overwritten, since BackTab and capitals bring their own. Neither the
    // key table nor keyTyping sets Ctrl or Alt, so those are simply assigned.
    key->shift = key->shift || held.shift;
    key->control = held.control;
    key->alt = held.alt;
    return key;
}

KeyStroke keyTyping(std::string_view character) {
    if (character.size() == 1) return asciiKey(character.front());
    return {0, std::string(character), false};
}

std::vector<KeyStroke> keysTyping(std::string_view text) {
    std::vector<KeyStroke> keys;
    std::size_t position = 0;
    while (position < text.size()) {
        // A sequence cut off at the end of the text is clamped to the bytes that are there and
        // becomes the last key, so position never passes the end.
        const std::size_t length =
            std::min(sequenceLength(static_cast<unsigned char>(text[position])), text.size() - position);
        keys.push_back(keyTyping(text.substr(position, length)));
        position += length;
    }
    return keys;
}

}  // namespace host::play

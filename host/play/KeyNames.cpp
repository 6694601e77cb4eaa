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
        if (std::tolower(static_cast<unsigned char>(left[index])) !=
            std::tolower(static_cast<unsigned char>(right[index])))
            return false;
    }
    return true;
}

const std::array<NamedKey, 10>& namedKeys() {
    static const std::array<NamedKey, 10> keys{{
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
    }};
    return keys;
}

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
    if (character >= 'a' && character <= 'z') return {character - 'a' + 'A', typed, false};
    if (character >= 'A' && character <= 'Z') return {character, typed, true};
    if (character >= '0' && character <= '9') return {character, typed, false};
    if (auto digit = shiftedDigits.find(character); digit != std::string_view::npos)
        return {static_cast<int>('0' + digit), typed, true};
    for (const auto& key : punctuationKeys) {
        if (key.plain == character) return {key.vCharCode, typed, false};
        if (key.shifted == character) return {key.vCharCode, typed, true};
    }
    return {0, typed, false};
}

// Length of the UTF-8 sequence that starts with this byte (1 for a stray continuation byte).
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::optional<KeyStroke> keyNamed(std::string_view name) {
    for (const auto& key : namedKeys()) {
        if (equalIgnoringCase(key.name, name)) return key.stroke;
    }
    if (name.empty()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(name.front());
    if (sequenceLength(lead) != name.size()) return std::nullopt;
    if (name.size() == 1 && (lead < 0x20 || lead == 0x7F)) return std::nullopt;
    return keyTyping(name);
}

KeyStroke keyTyping(std::string_view character) {
    if (character.size() == 1) return asciiKey(character.front());
    return {0, std::string(character), false};
}

std::vector<KeyStroke> keysTyping(std::string_view text) {
    std::vector<KeyStroke> keys;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t length =
            std::min(sequenceLength(static_cast<unsigned char>(text[position])), text.size() - position);
        keys.push_back(keyTyping(text.substr(position, length)));
        position += length;
    }
    return keys;
}

}  // namespace host::play

#include "host/desk/protocol/PageKeys.h"

#include "host/api/Constants.h"

namespace host::desk {

namespace {

constexpr NamedPageKey namedPageKeyTable[] = {
#include "host/desk/PageKeys.generated.inc"
};

}  // namespace

std::span<const NamedPageKey> namedPageKeys() { return namedPageKeyTable; }

bool isControlCharacter(std::string_view text) {
    return text.size() == 1 && (static_cast<unsigned char>(text[0]) < 0x20 || text[0] == 0x7F);
}

std::optional<play::KeyStroke> keyOfPage(std::string_view key, KeyModifiers modifiers) {
    for (const NamedPageKey& named : namedPageKeyTable)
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

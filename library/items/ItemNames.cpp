// Reading item names: the item code after the prefix, the mode and latching it gives, the
// sequence number at the end of a name, and the keys the library files its entries under.
// Everything here works on texts alone.

#include "library/items/ItemNames.h"

#include <algorithm>

#include "host/api/Text.h"

namespace olva {

namespace {

constexpr std::size_t codeLength = 3;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char foldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWithNoCase(std::string_view text, std::string_view part) {
    if (text.size() < part.size()) return false;
    for (std::size_t i = 0; i < part.size(); ++i)
        if (foldCase(text[i]) != foldCase(part[i])) return false;
    return true;
}

}  // namespace

std::optional<std::int16_t> readCodeCharacters(std::string_view characters) {
    // Only digits make a code: a sign or a blank after the prefix makes no item name.
    if (characters.empty() || characters.size() > codeLength) return std::nullopt;
    std::int16_t code = 0;
    for (char c : characters) {
        if (!isDigit(c)) return std::nullopt;
        code = static_cast<std::int16_t>(code * 10 + (c - '0'));
    }
    return code;
}

std::size_t prefixPosition(const Settings& settings, std::string_view name) {
    // The prefix is found in any letter case, as the host finds names.
    const std::string& prefix = settings.ovxId;
    if (prefix.empty() || name.size() < prefix.size()) return 0;
    for (std::size_t start = 0; start + prefix.size() <= name.size(); ++start)
        if (startsWithNoCase(name.substr(start), prefix)) return start + 1;
    return 0;
}

std::size_t prefixPosition(const Instance& lib, std::string_view name) { return prefixPosition(lib.settings, name); }

std::optional<std::int16_t> readItemCode(const Settings& settings, std::string_view name) {
    const std::string& prefix = settings.ovxId;
    const std::size_t position = prefixPosition(settings, name);
    if (position == 0) return std::nullopt;
    const std::string_view tail = name.substr(position - 1);
    if (tail.size() < prefix.size() + codeLength) return std::nullopt;
    return readCodeCharacters(tail.substr(prefix.size(), codeLength));
}

std::optional<std::int16_t> readItemCode(const Instance& lib, std::string_view name) {
    return readItemCode(lib.settings, name);
}

std::int16_t modeOfCode(const Instance& lib, std::int16_t code) {
    const Settings& settings = lib.settings;
    if (code >= settings.mode4Begins) return 4;
    if (code >= settings.mode3Begins) return 3;
    if (code >= settings.mode2Begins) return 2;
    return 1;
}

bool isLatchable(const Settings& settings, std::string_view name) {
    const auto code = readItemCode(settings, name);
    return code && *code > settings.mode3Begins;
}

bool isLatchable(const Instance& lib, std::string_view name) { return isLatchable(lib.settings, name); }

bool hasItemPrefix(const Instance& lib, std::string_view name) { return prefixPosition(lib, name) != 0; }

std::int16_t getOvxId(std::string_view text) {
    if (text.size() < 2) return 0;
    return host::toSmallInt(text.substr(text.size() - 2)).value_or(0);
}

NameReading readName(const Instance& lib, std::string_view name) {
    NameReading reading;
    const std::size_t position = prefixPosition(lib, name);
    reading.hasPrefix = position != 0;
    if (reading.hasPrefix) {
        const std::size_t codeStart = position - 1 + lib.settings.ovxId.size();
        const std::string_view tail = name.substr(codeStart);
        // Painting reads what follows the prefix, three characters at most and fewer at the end;
        // a name reads as an item only with all three.
        reading.paintCode = readCodeCharacters(tail.substr(0, std::min(tail.size(), codeLength)));
        if (tail.size() >= codeLength) reading.code = reading.paintCode;
    }
    reading.mode = reading.code ? modeOfCode(lib, *reading.code) : std::int16_t{0};
    reading.latches = reading.code && *reading.code > lib.settings.mode3Begins;
    reading.sequence = getOvxId(name);
    return reading;
}

std::string formKeyText(std::int16_t formKey) { return std::to_string(formKey); }

std::string groupKey(std::int16_t formKey, std::string_view containerPath) {
    std::string key = formKeyText(formKey);
    key += '.';
    key += containerPath;
    return key;
}

std::string objectKey(std::int16_t formKey, std::string_view fullName) { return groupKey(formKey, fullName); }

}  // namespace olva

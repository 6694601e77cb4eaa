#pragma once
// The host's text helpers. Positions count from 1; 0 means "not there".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The first place of part in text, from 1; 0 when absent.
std::size_t search(std::string_view text, std::string_view part);
// count characters from start (from 1); fewer where the text ends.
std::string subStr(std::string_view text, std::size_t start, std::size_t count);
std::vector<std::string> breakApart(std::string_view text, std::string_view separator);
std::string lower(std::string_view text);
std::string upper(std::string_view text);
// A-Z and a-z taken for the same letters; written here, as names are compared on every event.
inline bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        // Two characters that differ only in the case bit are one letter in two cases.
        const char folded = static_cast<char>(a[i] | 0x20);
        if (folded != static_cast<char>(b[i] | 0x20) || folded < 'a' || folded > 'z') return false;
    }
    return true;
}

// A whole number in range, or nothing: the conversion's failure branch.
std::optional<std::int16_t> toSmallInt(std::string_view text);
std::optional<std::int32_t> toLongInt(std::string_view text);

}  // namespace host

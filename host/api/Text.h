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
bool equalsNoCase(std::string_view a, std::string_view b);

// A whole number in range, or nothing: the conversion's failure branch.
std::optional<std::int16_t> toSmallInt(std::string_view text);
std::optional<std::int32_t> toLongInt(std::string_view text);

}  // namespace host

#pragma once
// Whole numbers as a script writes them: decimal digits after an optional minus sign.

#include <charconv>
#include <optional>
#include <string_view>

namespace host::play {

// The number the whole text spells; nothing when the text is empty, holds anything else or
// spells a number too large for Number.
template <typename Number>
std::optional<Number> wholeNumber(std::string_view text) {
    Number number = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return number;
}

}  // namespace host::play

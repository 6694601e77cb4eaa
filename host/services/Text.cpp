// The host's text helpers. Texts are byte strings: one character is one byte, as the forms'
// texts are plain ASCII; letter case is folded for A-Z only.

#include "host/api/Text.h"

#include <charconv>
#include <limits>

namespace host {

namespace {

char lowerCharacter(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char upperCharacter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// An optional sign followed by one or more digits, and nothing else, inside [low, high].
std::optional<std::int64_t> wholeNumberIn(std::string_view text, std::int64_t low, std::int64_t high) {
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t magnitude = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;  // too long
    // Compare magnitudes before negating, so that the lowest value itself fits.
    const std::uint64_t limit = negative ? static_cast<std::uint64_t>(-(low + 1)) + 1 : static_cast<std::uint64_t>(high);
    if (magnitude > limit) return std::nullopt;
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

}  // namespace

std::size_t search(std::string_view text, std::string_view part) {
    if (part.empty()) return 0;  // an empty text is nowhere in particular
    const auto place = text.find(part);
    return place == std::string_view::npos ? 0 : place + 1;
}

std::string subStr(std::string_view text, std::size_t start, std::size_t count) {
    if (start == 0) start = 1;  // positions count from 1; 0 reads as the first place
    if (start > text.size()) return {};
    return std::string(text.substr(start - 1, count));
}

std::vector<std::string> breakApart(std::string_view text, std::string_view separator) {
    // n separators give n + 1 parts: empty parts between neighbouring separators and after a
    // trailing one are kept, so that the parts count the separators' places.
    std::vector<std::string> parts;
    if (separator.empty()) {
        parts.emplace_back(text);
        return parts;
    }
    std::size_t begin = 0;
    for (;;) {
        const auto place = text.find(separator, begin);
        if (place == std::string_view::npos) break;
        parts.emplace_back(text.substr(begin, place - begin));
        begin = place + separator.size();
    }
    parts.emplace_back(text.substr(begin));
    return parts;
}

std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = lowerCharacter(c);
    return result;
}

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = upperCharacter(c);
    return result;
}

std::optional<std::int16_t> toSmallInt(std::string_view text) {
    auto number = wholeNumberIn(text, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max());
    if (!number) return std::nullopt;
    return static_cast<std::int16_t>(*number);
}

std::optional<std::int32_t> toLongInt(std::string_view text) {
    auto number = wholeNumberIn(text, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    if (!number) return std::nullopt;
    return static_cast<std::int32_t>(*number);
}

}  // namespace host

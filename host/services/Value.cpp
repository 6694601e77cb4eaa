// Conversions of host values. A text converts to a number only when the whole text reads as
// one (blanks around it allowed); a whole number never takes a fraction silently.

#include "host/api/Value.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace host {

namespace {

// The result is a view into the caller's text, so it lasts only as long as that text does; a text
// of blanks alone comes back empty.
std::string_view trimmed(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// from_chars takes no plus sign; one sign at most is allowed, so "+-1" stays no number.
std::string_view withoutPlusSign(std::string_view text) {
    // "+5" becomes "5", which from_chars reads. A lone "+" and "+-1" keep their sign and are
    // refused there, as is "++1", of which "+1" is left.
    if (text.size() >= 2 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

// A decimal number: sign, digits, an optional fraction and exponent. Hexadecimal, "inf" and
// "nan" are no numbers a person types into a field.
std::optional<double> numberFromText(std::string_view text) {
    text = withoutPlusSign(trimmed(text));
    if (text.empty()) return std::nullopt;
    // from_chars would itself read "inf" and "nan", so other letters than the exponent's are
    // refused before it runs.
    for (char c : text) {
        const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!allowed) return std::nullopt;
    }
    double number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The character check lets "1.5-2" through, but from_chars stops at the second sign, so end
    // falls short of the text and it is refused. "1e999" fails with a range error.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) return std::nullopt;
    return number;
}

std::optional<std::int64_t> wholeNumberFromText(std::string_view text) {
    text = withoutPlusSign(trimmed(text));
    std::int64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // "12.0" gives nothing here, as reading stops at the point; asWholeNumber then tries it as a
    // decimal number.
    if (!text.empty() && error == std::errc() && end == text.data() + text.size()) return number;
    return std::nullopt;
}

std::optional<std::int64_t> wholeNumberFromDouble(double number) {
    // 2^63 is exactly representable; everything below it and integral fits an int64.
    constexpr double limit = 9223372036854775808.0;
    // The range is tested before the cast because converting a double outside int64 is undefined.
    // -2^63 itself passes and 2^63 does not; -3.0 gives -3, while 2.5 differs from its truncation
    // and gives nothing.
    if (!std::isfinite(number) || number != std::trunc(number) || number < -limit || number >= limit)
        return std::nullopt;
    return static_cast<std::int64_t>(number);
}

std::string shortestText(double number) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    if (error != std::errc()) return {};
    return std::string(buffer, end);
}

}  // namespace

std::optional<std::int64_t> Value::asWholeNumber() const {
    if (const auto* whole = std::get_if<std::int64_t>(&data_)) return *whole;
    if (const auto* number = std::get_if<double>(&data_)) return wholeNumberFromDouble(*number);
    if (const auto* characters = asText()) {
        // The exact reading comes first because a double cannot hold each whole number above 2^53:
        // "9007199254740993" would lose its last digit. Only texts such as "1e3" go on to the
        // second reading, which gives 1000.
        if (auto whole = wholeNumberFromText(*characters)) return whole;
        if (auto number = numberFromText(*characters)) return wholeNumberFromDouble(*number);
    }
    return std::nullopt;
}

std::optional<double> Value::asNumber() const {
    if (const auto* whole = std::get_if<std::int64_t>(&data_)) return static_cast<double>(*whole);
    if (const auto* number = std::get_if<double>(&data_)) return *number;
    if (const auto* characters = asText()) return numberFromText(*characters);
    return std::nullopt;
}

std::optional<Date> Value::asDate() const {
    if (const auto* date = std::get_if<Date>(&data_)) return *date;
    if (const auto* characters = asText()) return Date::fromText(trimmed(*characters));
    return std::nullopt;
}

// Null when the value holds another kind, which is how the other methods ask whether it is a text.
// The pointer leads to the shared text itself, not to a copy made for the caller.
const std::string* Value::asText() const {
    const auto* shared = std::get_if<SharedText>(&data_);
    return shared != nullptr ? shared->get() : nullptr;
}

bool Value::operator==(const Value& other) const {
    // Values of different kinds are never equal: the whole number 1 differs from the number 1.0
    // and from the text "1".
    if (data_.index() != other.data_.index()) return false;
    if (const std::string* mine = asText()) return mine == other.asText() || *mine == *other.asText();
    return data_ == other.data_;
}

bool Value::isCopyOf(const Value& other) const {
    if (data_.index() != other.data_.index()) return false;
    // Stricter than ==: texts must share one stored string, so two separately made "abc" are equal
    // but not copies. The characters are not compared, which keeps the test cheap for long texts.
    if (const std::string* mine = asText()) return mine == other.asText();
    return data_ == other.data_;
}

std::string Value::toText() const {
    struct Shown {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool logical) const { return logical ? "True" : "False"; }
        std::string operator()(std::int64_t whole) const { return std::to_string(whole); }
        std::string operator()(double number) const { return shortestText(number); }
        std::string operator()(const SharedText& text) const { return *text; }
        std::string operator()(const Date& date) const { return date.format(""); }
        std::string operator()(const Picture&) const { return {}; }
    };
    return std::visit(Shown{}, data_);
}

}  // namespace host

#pragma once
// A host value: unassigned (blank) until something is stored in it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "host/api/Dates.h"
#include "host/api/Picture.h"

namespace host {

class Value {
public:
    Value() = default;  // unassigned
    Value(bool logical) : data_(logical) {}
    Value(int number) : data_(static_cast<std::int64_t>(number)) {}
    Value(std::int64_t number) : data_(number) {}
    Value(double number) : data_(number) {}
    Value(std::string text) : data_(std::make_shared<const std::string>(std::move(text))) {}
    Value(const char* text) : Value(std::string(text)) {}
    Value(Date date) : data_(date) {}
    Value(Picture picture) : data_(std::move(picture)) {}

    bool isAssigned() const { return !std::holds_alternative<std::monostate>(data_); }

    bool isLogical() const { return std::holds_alternative<bool>(data_); }
    bool isWholeNumber() const { return std::holds_alternative<std::int64_t>(data_); }
    bool isNumber() const { return isWholeNumber() || std::holds_alternative<double>(data_); }
    bool isText() const { return std::holds_alternative<SharedText>(data_); }
    bool isDate() const { return std::holds_alternative<Date>(data_); }
    bool isPicture() const { return std::holds_alternative<Picture>(data_); }

    bool asLogical() const { return isLogical() && std::get<bool>(data_); }
    std::optional<std::int64_t> asWholeNumber() const;
    // A number, or a text that reads as one; nothing otherwise.
    std::optional<double> asNumber() const;
    const Picture* asPicture() const { return std::get_if<Picture>(&data_); }
    // A text value's text, read in place; none for a value of another kind.
    const std::string* asText() const;
    std::optional<Date> asDate() const;
    // The value as a field shows it; an unassigned value shows as the empty text.
    std::string toText() const;

    bool operator==(const Value& other) const;
    // Whether this is other or a copy of it: a text is shared by the copies of a value, so
    // that this asks nothing of its length; a text made anew is never the same as another,
    // even where the two are equal.
    bool isCopyOf(const Value& other) const;

private:
    // A text's characters, shared by the copies of the value: a long note's value is copied
    // for the price of a count.
    using SharedText = std::shared_ptr<const std::string>;

    std::variant<std::monostate, bool, std::int64_t, double, SharedText, Date, Picture> data_;
};

// The unassigned value.
inline Value blank() { return Value(); }

}  // namespace host

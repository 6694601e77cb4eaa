#pragma once
// A host value: unassigned (blank) until something is stored in it.

#include <cstdint>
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
    Value(std::string text) : data_(std::move(text)) {}
    Value(const char* text) : data_(std::string(text)) {}
    Value(Date date) : data_(date) {}
    Value(Picture picture) : data_(std::move(picture)) {}

    bool isAssigned() const { return !std::holds_alternative<std::monostate>(data_); }

    bool isLogical() const { return std::holds_alternative<bool>(data_); }
    bool isWholeNumber() const { return std::holds_alternative<std::int64_t>(data_); }
    bool isNumber() const { return isWholeNumber() || std::holds_alternative<double>(data_); }
    bool isText() const { return std::holds_alternative<std::string>(data_); }
    bool isDate() const { return std::holds_alternative<Date>(data_); }
    bool isPicture() const { return std::holds_alternative<Picture>(data_); }

    bool asLogical() const { return isLogical() && std::get<bool>(data_); }
    std::optional<std::int64_t> asWholeNumber() const;
    // A number, or a text that reads as one; nothing otherwise.
    std::optional<double> asNumber() const;
    const Picture* asPicture() const { return std::get_if<Picture>(&data_); }
    std::optional<Date> asDate() const;
    // The value as a field shows it; an unassigned value shows as the empty text.
    std::string toText() const;

    bool operator==(const Value& other) const = default;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Date, Picture> data_;
};

// The unassigned value.
inline Value blank() { return Value(); }

}  // namespace host

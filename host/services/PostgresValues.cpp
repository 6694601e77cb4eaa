#include "host/services/PostgresValues.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace host {

void PostgresParameters::add(const Value& value) {
    if (!value.isAssigned()) {
        push({}, true, false);
    } else if (const Picture* picture = value.asPicture()) {
        addBytes(picture->pngBytes());
    } else if (value.isLogical()) {
        push(value.asLogical() ? "1" : "0", false, false);
    } else if (value.isWholeNumber()) {
        push(std::to_string(*value.asWholeNumber()), false, false);
    } else if (value.isNumber()) {
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", *value.asNumber());
        push(text, false, false);
    } else {
        push(value.toText(), false, false);  // texts, and dates as the text a field shows
    }
}

void PostgresParameters::addBytes(const std::vector<std::uint8_t>& bytes) {
    push(std::string(bytes.begin(), bytes.end()), false, true);
}

const char* const* PostgresParameters::values() {
    pointers_.clear();
    for (std::size_t index = 0; index < texts_.size(); ++index)
        pointers_.push_back(isNull_[index] ? nullptr : texts_[index].c_str());
    return pointers_.data();
}

void PostgresParameters::push(std::string text, bool isNull, bool binary) {
    lengths_.push_back(static_cast<int>(text.size()));
    formats_.push_back(binary ? 1 : 0);
    isNull_.push_back(isNull);
    texts_.push_back(std::move(text));
}

Value postgresValue(const PGresult* result, int row, int column) {
    if (PQgetisnull(result, row, column)) return blank();
    const char* text = PQgetvalue(result, row, column);
    switch (PQftype(result, column)) {
        case 20: case 21: case 23:  // int8, int2, int4
            return Value(static_cast<std::int64_t>(std::strtoll(text, nullptr, 10)));
        case 700: case 701: case 1700:  // float4, float8, numeric
            return Value(std::strtod(text, nullptr));
        case 16:  // bool
            return Value(text[0] == 't');
        case 17: {  // bytea, in its text form
            std::size_t size = 0;
            unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
            if (bytes == nullptr) return blank();
            std::vector<std::uint8_t> png(bytes, bytes + size);
            PQfreemem(bytes);
            if (auto picture = Picture::fromPng(std::move(png))) return Value(std::move(*picture));
            return blank();
        }
        default:
            return Value(std::string(text, static_cast<std::size_t>(PQgetlength(result, row, column))));
    }
}

}  // namespace host

#pragma once
// Values between the host and libpq: parameters in libpq's form (texts, pictures as binary
// bytea, blanks as NULL) and the values of a result in text form, as the host's kind of their
// server type (whole numbers, numbers, logicals, pictures from PNG bytea, else texts).

#include <libpq-fe.h>

#include <string>
#include <vector>

#include "host/api/Value.h"

namespace host {

class PostgresParameters {
public:
    void add(const Value& value);
    void addBytes(const std::vector<std::uint8_t>& bytes);

    int count() const { return static_cast<int>(texts_.size()); }
    // Pointers into the texts: valid until the next add.
    const char* const* values();
    const int* lengths() const { return lengths_.data(); }
    const int* formats() const { return formats_.data(); }

private:
    void push(std::string text, bool isNull, bool binary);
    std::vector<std::string> texts_;
    std::vector<bool> isNull_;
    std::vector<int> lengths_;
    std::vector<int> formats_;
    std::vector<const char*> pointers_;
};

Value postgresValue(const PGresult* result, int row, int column);

}  // namespace host

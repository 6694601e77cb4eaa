/*
 * Looks up headers and query parameters by scanning their pairs in order; the value getters share
 * one helper and differ in the list and the letter-case rule they pass.
 */
#include "host/desk/http/HttpMessages.h"

#include <algorithm>

#include "host/api/Text.h"

namespace host::desk {

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// An absent name and an empty value both come back as an empty string; hasParam and headerCount
// tell them apart.
std::string firstOf(const Fields& fields, std::string_view name, bool anyCase) {
    for (const auto& [key, value] : fields)
        if (anyCase ? equalsNoCase(key, name) : key == name) return value;
    return {};
}

}  // namespace

std::string HttpRequest::headerValue(std::string_view name) const { return firstOf(headers, name, true); }

// Shows repeats that headerValue hides: for two headers of one name it gives 2.
std::size_t HttpRequest::headerCount(std::string_view name) const {
    return static_cast<std::size_t>(
        std::count_if(headers.begin(), headers.end(), [&](const auto& header) { return equalsNoCase(header.first, name); }));
}

// For the query "a=&b=1", "a" is present though its value is empty, and "A" is not.
bool HttpRequest::hasParam(std::string_view name) const {
    return std::any_of(params.begin(), params.end(), [&](const auto& param) { return param.first == name; });
}

std::string HttpRequest::paramValue(std::string_view name) const { return firstOf(params, name, false); }

std::string HttpResponse::headerValue(std::string_view name) const { return firstOf(headers, name, true); }

}  // namespace host::desk

#include "host/play/ObjectReference.h"

#include <charconv>
#include <optional>

namespace host::play {

namespace {

constexpr std::string_view labelSuffix = ":label";

std::optional<std::int32_t> wholeNumber(std::string_view text) {
    std::int32_t number = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return number;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

std::variant<ObjectReference, std::string> readObjectReference(std::string_view written) {
    if (written.empty()) return std::string("no object given");

    if (written.front() == '"') {
        if (written.size() < 2 || written.back() != '"')
            return "unterminated text " + std::string(written);
        return ObjectReference{ObjectWithText{std::string(written.substr(1, written.size() - 2))}};
    }

    if (written.front() == '@') {
        const std::string_view coordinates = written.substr(1);
        const auto comma = coordinates.find(',');
        if (comma == std::string_view::npos) return "a point is written @X,Y: " + std::string(written);
        auto x = wholeNumber(coordinates.substr(0, comma));
        auto y = wholeNumber(coordinates.substr(comma + 1));
        if (!x || !y) return "a point is written @X,Y: " + std::string(written);
        return ObjectReference{ObjectAtPoint{Point(*x, *y)}};
    }

    if (endsWith(written, labelSuffix)) {
        const std::string_view path = written.substr(0, written.size() - labelSuffix.size());
        if (path.empty()) return "no object given before :label";
        return ObjectReference{FirstChildOf{std::string(path)}};
    }

    return ObjectReference{NamedObject{std::string(written)}};
}

}  // namespace host::play

/*
 * Reads the written form of an object reference into one of four kinds, or into an error text. The
 * first character decides before the suffix is looked at, so `@1,2:label` is a faulty point, not a
 * child. Whether the object exists is not asked here.
 */
#include "host/play/ObjectReference.h"

#include "host/play/WholeNumber.h"

namespace host::play {

namespace {

constexpr std::string_view labelSuffix = ":label";

}  // namespace

std::variant<ObjectReference, std::string> readObjectReference(std::string_view written) {
    if (written.empty()) return std::string("no object given");

    if (written.front() == '"') {
        // A lone quote is both the first and the last character, so the length test is what keeps
        // it from passing as a closed, empty text.
        if (written.size() < 2 || written.back() != '"')
            return "unterminated text " + std::string(written);
        return ObjectReference{ObjectWithText{std::string(written.substr(1, written.size() - 2))}};
    }

    if (written.front() == '@') {
        const std::string_view coordinates = written.substr(1);
        const auto comma = coordinates.find(',');
        if (comma == std::string_view::npos) return "a point is written @X,Y: " + std::string(written);
        auto x = wholeNumber<std::int32_t>(coordinates.substr(0, comma));
        auto y = wholeNumber<std::int32_t>(coordinates.substr(comma + 1));
        if (!x || !y) return "a point is written @X,Y: " + std::string(written);
        return ObjectReference{ObjectAtPoint{Point(*x, *y)}};
    }

    if (written.ends_with(labelSuffix)) {
        const std::string_view path = written.substr(0, written.size() - labelSuffix.size());
        if (path.empty()) return "no object given before :label";
        return ObjectReference{FirstChildOf{std::string(path)}};
    }

    return ObjectReference{NamedObject{std::string(written)}};
}

}  // namespace host::play

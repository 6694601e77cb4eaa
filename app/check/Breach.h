#pragma once
// One breach of the rules a form's items keep: which object, what is wrong and what to do,
// and where in the description it stands.

#include <cstddef>
#include <optional>
#include <string>

namespace app::check {

struct Breach {
    std::string object;  // the object's name; the file's or table's for a fault of the whole
    std::string rule;    // a short name of the rule, for tools ("group-number")
    std::string problem;
    std::string remedy;
    int objectIndex = -1;               // the object's place in "objects", counted from 0; -1 when none
    std::optional<std::size_t> offset{};  // a byte in the description's text, where objectIndex does not say
};

}  // namespace app::check

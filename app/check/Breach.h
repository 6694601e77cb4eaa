#pragma once
// One breach of the rules a form's items keep: which object, what is wrong and what to do.

#include <string>

namespace app::check {

struct Breach {
    std::string object;  // the object's name; the file's or table's for a fault of the whole
    std::string rule;    // a short name of the rule, for tools ("group-number")
    std::string problem;
    std::string remedy;
};

}  // namespace app::check

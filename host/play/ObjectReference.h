#pragma once
// How a script names an object of the current form (`OBJ`):
//   #ovx502_03, Namex, #Page2.#btnBox_01.#ovx001   a name or dotted path, in any letter case
//   #ovx502_03:label                              the first child of that object
//   "dec to hex"                                  the first object whose own text or label it is
//   @1200,450                                     the topmost object at that point of the page

#include <string>
#include <string_view>
#include <variant>

#include "host/api/Geometry.h"

namespace host::play {

struct NamedObject {
    std::string path;
};
struct FirstChildOf {
    std::string path;
};
struct ObjectWithText {
    std::string text;
};
struct ObjectAtPoint {
    Point point;
};

using ObjectReference = std::variant<NamedObject, FirstChildOf, ObjectWithText, ObjectAtPoint>;

// The reference a script wrote, or an error text saying what is wrong with it.
std::variant<ObjectReference, std::string> readObjectReference(std::string_view written);

}  // namespace host::play

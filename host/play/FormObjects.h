#pragma once
// A session's view of the object tree of an open form: finding the objects a script names,
// where a pointer command aims, and what an object shows as its text.

#include <optional>
#include <string>

#include "host/api/Geometry.h"
#include "host/play/ObjectReference.h"

namespace host {
class FormInstance;
class Object;
}  // namespace host

namespace host::play {

// The object a reference names on the form, or nullptr with problem saying why.
Object* findObject(FormInstance& form, const ObjectReference& reference, std::string& problem);

// Where a pointer command aims: the point itself for @X,Y, else the centre of the object.
Point aimPoint(const ObjectReference& reference, const Object& object);
Point centreOf(const Object& object);

// A text object's text, a field's value; nothing for objects that hold no text.
std::optional<std::string> textOf(const Object& object);

}  // namespace host::play

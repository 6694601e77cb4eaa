/*
 * Turns a class and a name into a new shared object. Classes with state of their own get their own
 * type; the rest share one plain type that is told which class it stands for.
 */
#include "host/runtime/objects/BitmapObject.h"
#include "host/runtime/objects/BoxObject.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/objects/LineObject.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/objects/TableFrameObject.h"

namespace host {

namespace {

// An object of a class with no state of its own: the form, a page, text, record or button.
class PlainObject final : public Object {
public:
    PlainObject(ObjectClass objectClass, std::string name) : Object(objectClass, std::move(name)) {}
};

}  // namespace

std::shared_ptr<Object> makeObject(ObjectClass objectClass, std::string name) {
    switch (objectClass) {
    case ObjectClass::box: return std::make_shared<BoxObject>(std::move(name));
    case ObjectClass::bitmap: return std::make_shared<BitmapObject>(std::move(name));
    case ObjectClass::field: return std::make_shared<FieldObject>(std::move(name));
    case ObjectClass::tableFrame: return std::make_shared<TableFrameObject>(std::move(name));
    case ObjectClass::line: return std::make_shared<LineObject>(std::move(name));
    // These leave the switch for the plain object below. With no default case, a compiler can warn
    // when a class added to the enumeration is not handled here.
    case ObjectClass::form:
    case ObjectClass::page:
    case ObjectClass::text:
    case ObjectClass::record:
    case ObjectClass::button: break;
    }
    return std::make_shared<PlainObject>(objectClass, std::move(name));
}

}  // namespace host

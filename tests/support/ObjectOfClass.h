#pragma once
// An object of a test's form as the class the test knows it to be, so that the test reads that
// class's own state; a test that names an object of another class fails there, by exception,
// and never reads past the object.

#include <stdexcept>
#include <string>

#include "host/runtime/objects/BitmapObject.h"
#include "host/runtime/objects/BoxObject.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/objects/LineObject.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/objects/TableFrameObject.h"

namespace olva::test {

template <class ClassObject>
ClassObject& objectAs(host::Object& object) {
    ClassObject* typed = object.as<ClassObject>();
    if (typed == nullptr)
        throw std::logic_error(object.name() + " is a " + std::string(object.className()) + ", not a " +
                               std::string(host::classText(ClassObject::ownClass)));
    return *typed;
}

template <class ClassObject>
const ClassObject& objectAs(const host::Object& object) {
    return objectAs<ClassObject>(const_cast<host::Object&>(object));
}

// A new object of the class, added as the last child of parent.
template <class ClassObject>
ClassObject& addChildOf(host::Object& parent, std::string name) {
    return objectAs<ClassObject>(parent.addChild(host::makeObjectOf<ClassObject>(std::move(name))));
}

}  // namespace olva::test

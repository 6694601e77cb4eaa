#pragma once
// The host's side of handles: binding a handle to an object and reaching the object behind
// one. A handle reaches its object only while the object exists and its form is open.

#include <memory>

#include "host/api/UIObject.h"
#include "host/runtime/Object.h"

namespace host {

class ObjectAccess {
public:
    // The object behind the handle; nullptr when unbound, gone, or its form has closed.
    static Object* object(const UIObject& handle);
    static std::shared_ptr<Object> lock(const UIObject& handle);
    static UIObject handle(Host& host, Object* object);
    static void bind(UIObject& handle, Object* object);

    // The root object of the form behind a form handle, on the same terms.
    static Object* formRoot(const Form& handle);
    static Form formHandle(Host& host, Object* root);
};

// An object is reachable while its form is open.
bool isReachable(const Object& object);

}  // namespace host

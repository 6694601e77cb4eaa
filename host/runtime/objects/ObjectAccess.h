#pragma once
// The host's side of handles: binding a handle to an object and reaching the object behind
// one. A handle reaches its object only while the object exists and its form is open.

#include <memory>

#include "host/api/UIObject.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/objects/Object.h"

namespace host {

// An object is reachable while its form is open.
inline bool isReachable(const Object& object) { return object.form() != nullptr && !object.form()->isClosed(); }

class ObjectAccess {
public:
    // The object behind the handle; nullptr when unbound, gone, or its form has closed. The
    // handles' everyday path: a check that the object is still there, without the cost of
    // taking and dropping a share of it.
    static Object* object(const UIObject& handle) {
        if (handle.bound_ == nullptr || handle.object_.expired() || !isReachable(*handle.bound_)) return nullptr;
        return handle.bound_;
    }
    static std::shared_ptr<Object> lock(const UIObject& handle);
    static UIObject handle(Host& host, Object* object);
    // A handle on an object held by both a weak reference and plainly.
    static UIObject handle(Host& host, const std::weak_ptr<Object>& reference, Object* object);
    static void bind(UIObject& handle, Object* object);

    // The root object of the form behind a form handle, on the same terms.
    static Object* formRoot(const Form& handle);
    static Form formHandle(Host& host, Object* root);
};



}  // namespace host

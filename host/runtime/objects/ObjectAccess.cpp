/*
 * Object handles hold a weak reference beside a plain pointer, so a handle does not keep its
 * object alive. Binding sets both together, and reaching back checks that the object still exists
 * before asking whether its form is open.
 */
#include "host/runtime/objects/ObjectAccess.h"

#include "host/runtime/objects/FormInstance.h"

namespace host {

std::shared_ptr<Object> ObjectAccess::lock(const UIObject& handle) {
    std::shared_ptr<Object> object = handle.object_.lock();
    if (object == nullptr || !isReachable(*object)) return nullptr;
    return object;
}

UIObject ObjectAccess::handle(Host& host, Object* object) {
    UIObject result(host);
    bind(result, object);
    return result;
}

UIObject ObjectAccess::handle(Host& host, const std::weak_ptr<Object>& reference, Object* object) {
    UIObject result(host);
    result.object_ = reference;
    // Both arguments must name the same object: object() tests the reference for expiry but then
    // follows this pointer.
    result.bound_ = object;
    return result;
}

void ObjectAccess::bind(UIObject& handle, Object* object) {
    handle.object_ = object != nullptr ? object->weak_from_this() : std::weak_ptr<Object>();
    handle.bound_ = object;
}

Object* ObjectAccess::formRoot(const Form& handle) {
    std::shared_ptr<Object> root = handle.form_.lock();
    if (root == nullptr || !isReachable(*root)) return nullptr;
    // The share taken above ends on return, so the pointer is good only while another owner keeps
    // the root.
    return root.get();
}

Form ObjectAccess::formHandle(Host& host, Object* root) {
    Form result(host);
    if (root != nullptr) result.form_ = root->weak_from_this();
    return result;
}

}  // namespace host

#include "host/runtime/Object.h"

namespace host {

std::shared_ptr<Object> makeObject(ObjectClass objectClass, std::string name) {
    return std::make_shared<Object>(objectClass, std::move(name));
}

}  // namespace host

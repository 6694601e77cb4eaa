#include "host/runtime/objects/BoxObject.h"

namespace host {

void BoxObject::setBox(const BoxData& box) {
    if (box_ == box) return;
    box_ = box;
    markChanged();
}

}  // namespace host

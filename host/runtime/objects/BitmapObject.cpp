#include "host/runtime/objects/BitmapObject.h"

namespace host {

void BitmapObject::setPicture(const Picture& picture) {
    if (picture_ == picture) return;
    picture_ = picture;
    markChanged();
}

void BitmapObject::setScroll(Point scroll) {
    if (scroll_ == scroll) return;
    scroll_ = scroll;
    markChanged();
}

}  // namespace host

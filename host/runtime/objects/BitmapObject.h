#pragma once
// A bitmap: a picture shown from a scroll offset, so that a strip of images shows one of them.

#include <string>

#include "host/api/Geometry.h"
#include "host/api/Picture.h"
#include "host/runtime/objects/Object.h"

namespace host {

class BitmapObject final : public Object {
public:
    static constexpr ObjectClass ownClass = ObjectClass::bitmap;
    explicit BitmapObject(std::string name) : Object(ownClass, std::move(name)) {}

    const Picture& picture() const { return picture_; }
    Point scroll() const { return scroll_; }  // pixels
    // Each marks the bitmap for repaint when it changes what is shown.
    void setPicture(const Picture& picture);
    void setScroll(Point scroll);

private:
    Picture picture_;
    Point scroll_;
};

}  // namespace host

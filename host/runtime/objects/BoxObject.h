#pragma once
// A box: a rectangle that holds other objects, drawn with a frame, a fill, both or neither.

#include <optional>
#include <string>

#include "host/api/Constants.h"
#include "host/runtime/objects/Object.h"

namespace host {

struct BoxData {
    bool frame = false;
    std::optional<Color> fill;

    bool operator==(const BoxData&) const = default;
};

class BoxObject final : public Object {
public:
    static constexpr ObjectClass ownClass = ObjectClass::box;
    explicit BoxObject(std::string name) : Object(ownClass, std::move(name)) {}

    const BoxData& box() const { return box_; }
    // Marks the box for repaint when it changes how the box is drawn.
    void setBox(const BoxData& box);

private:
    BoxData box_;
};

}  // namespace host

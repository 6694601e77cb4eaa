#pragma once
// Where points fall on a form, found without a walk of its tree. Every object that a point
// can hit is filed, with the part of it that its containers leave visible, in the cells of a
// grid over the page; the object a point hits is the last, in containment order, of its cell's
// objects that holds the point. A table frame is filed whole: what a point on it hits depends
// on its rows, which the frame's own walk finds.
//
// A form's objects keep their places from its loading on, so the index is made once.

#include <cstdint>
#include <vector>

#include "host/api/Geometry.h"

namespace host {

class Object;

class HitIndex {
public:
    // Files the objects on the page (the page itself is not filed).
    void build(const Object& page);
    bool isBuilt() const { return built_; }
    // The topmost filed object whose visible part holds the point; nullptr when none does.
    const Object* topmostAt(Point point) const;

private:
    struct Entry {
        const Object* object = nullptr;
        Rect visible;  // on the page, in twips
    };
    void file(const Object& object, Point containerOrigin, const Rect* clip);
    const std::vector<std::uint32_t>* cellAt(std::int64_t x, std::int64_t y) const;

    bool built_ = false;
    std::vector<Entry> entries_;  // in containment order
    Rect bounds_;                 // what the grid covers
    std::int32_t columns_ = 0;
    std::int32_t rows_ = 0;
    std::vector<std::vector<std::uint32_t>> cells_;  // row by row: indices into entries_, ascending
};

}  // namespace host

/*
 * Finds the topmost object at a point through a grid instead of a walk of the tree. Building walks
 * the tree once, lists each object that can be hit with its visible part, then enters its index in
 * every cell that part touches. The list is in containment order, and the cells keep that order,
 * so a search reads one cell backwards and stops at the first object that holds the point. A
 * search before build finds nothing.
 */
#include "host/runtime/objects/HitIndex.h"

#include <algorithm>

#include "host/runtime/objects/Object.h"

namespace host {

namespace {

// A cell is as wide and high as a few items: small enough that a cell holds few objects,
// large enough that a big object spans few cells.
constexpr std::int64_t cellTwips = 600;

Rect intersection(const Rect& a, const Rect& b) {
    // The sums are made in 64 bits because a position plus a size may not fit in 32.
    const std::int64_t left = std::max<std::int64_t>(a.x, b.x);
    const std::int64_t top = std::max<std::int64_t>(a.y, b.y);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{a.x} + a.width, std::int64_t{b.x} + b.width);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{a.y} + a.height, std::int64_t{b.y} + b.height);
    // Rects that merely touch do not overlap: 0 to 600 and 600 to 900 give left 600 and right 600,
    // hence an empty rect.
    if (right <= left || bottom <= top) return {};
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(right - left),
            static_cast<std::int32_t>(bottom - top)};
}

bool isEmpty(const Rect& rect) { return rect.width <= 0 || rect.height <= 0; }

}  // namespace

void HitIndex::build(const Object& page) {
    entries_.clear();
    cells_.clear();
    // A page without a size holds every point, and clips nothing.
    const bool pageClips = !(page.rect().width == 0 && page.rect().height == 0);
    for (const auto& child : page.children()) file(*child, {0, 0}, pageClips ? &page.rect() : nullptr);

    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    // The first entry sets the bounds; starting from zeros would stretch the grid to the page's
    // corner.
    bool first = true;
    for (const Entry& entry : entries_) {
        const Rect& rect = entry.visible;
        if (first) {
            left = rect.x, top = rect.y, right = std::int64_t{rect.x} + rect.width, bottom = std::int64_t{rect.y} + rect.height;
            first = false;
            continue;
        }
        left = std::min<std::int64_t>(left, rect.x);
        top = std::min<std::int64_t>(top, rect.y);
        right = std::max<std::int64_t>(right, std::int64_t{rect.x} + rect.width);
        bottom = std::max<std::int64_t>(bottom, std::int64_t{rect.y} + rect.height);
    }
    bounds_ = {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(right - left),
               static_cast<std::int32_t>(bottom - top)};
    // Rounds up, so a part of a cell gets a whole one: 1300 twips give 1899 / 600 = 3 columns.
    // Without entries both counts are 0 and cellAt returns null.
    columns_ = static_cast<std::int32_t>((right - left + cellTwips - 1) / cellTwips);
    rows_ = static_cast<std::int32_t>((bottom - top + cellTwips - 1) / cellTwips);
    cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), {});
    for (std::uint32_t index = 0; index < entries_.size(); ++index) {
        const Rect& rect = entries_[index].visible;
        const std::int64_t firstColumn = (rect.x - left) / cellTwips;
        // The right edge itself lies outside the rect, hence the - 1. A rect from 0 to 600 ends in
        // column 599 / 600 = 0; without it, it would reach column 1, which the grid may not have.
        const std::int64_t lastColumn = (std::int64_t{rect.x} + rect.width - 1 - left) / cellTwips;
        const std::int64_t firstRow = (rect.y - top) / cellTwips;
        const std::int64_t lastRow = (std::int64_t{rect.y} + rect.height - 1 - top) / cellTwips;
        for (std::int64_t row = firstRow; row <= lastRow; ++row)
            for (std::int64_t column = firstColumn; column <= lastColumn; ++column)
                cells_[static_cast<std::size_t>(row * columns_ + column)].push_back(index);
    }
    built_ = true;
}

void HitIndex::file(const Object& object, Point containerOrigin, const Rect* clip) {
    if (object.is(ObjectClass::line)) return;  // lines are drawn, not hit
    const Rect onPage{containerOrigin.x() + object.rect().x, containerOrigin.y() + object.rect().y, object.rect().width,
                      object.rect().height};
    // Without a clip the rect is cut with itself, which leaves it as it is.
    const Rect visible = clip != nullptr ? intersection(onPage, *clip) : intersection(onPage, onPage);
    // Contents are clipped to their container, so nothing inside an invisible object can be hit
    // either.
    if (isEmpty(visible)) return;
    // Filed before its children, so that they come later in the list and win over it.
    entries_.push_back({&object, visible});
    if (object.is(ObjectClass::tableFrame)) return;  // its rows are found by its own walk
    // Children are placed from the object's full corner, not from that of its visible part, which
    // may be cut off at the left or top.
    for (const auto& child : object.children()) file(*child, {onPage.x, onPage.y}, &visible);
}

const std::vector<std::uint32_t>* HitIndex::cellAt(std::int64_t x, std::int64_t y) const {
    // Points left of or above the grid are refused before the division, which rounds towards zero:
    // -5 / 600 would give column 0.
    if (columns_ == 0 || rows_ == 0 || x < bounds_.x || y < bounds_.y) return nullptr;
    const std::int64_t column = (x - bounds_.x) / cellTwips;
    const std::int64_t row = (y - bounds_.y) / cellTwips;
    if (column >= columns_ || row >= rows_) return nullptr;
    return &cells_[static_cast<std::size_t>(row * columns_ + column)];
}

const Object* HitIndex::topmostAt(Point point) const {
    const std::vector<std::uint32_t>* cell = cellAt(point.x(), point.y());
    if (cell == nullptr) return nullptr;
    for (auto index = cell->rbegin(); index != cell->rend(); ++index) {
        const Entry& entry = entries_[*index];
        // Sharing a cell does not mean holding the point, so the visible part is checked as well.
        if (entry.visible.contains(point.x(), point.y())) return entry.object;
    }
    return nullptr;
}

}  // namespace host

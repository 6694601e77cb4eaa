/*
 * Flattens a form's object tree into a list in drawing order and files the entries in a grid of
 * cells, so that the objects meeting an area are found without walking the tree. An object's index
 * in the list stands for it in the grid, in the lookup by pointer and in the marks of a query;
 * sorting indexes therefore restores the drawing order. After a build, a moved line can be filed
 * anew on its own, while holds tells whether the tree still matches the list.
 */
#include "host/render/FormLayout.h"

#include <algorithm>

#include "host/render/ObjectDrawing.h"
#include "host/render/TreeDrawing.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/objects/LineObject.h"
#include "host/runtime/objects/FormInstance.h"

namespace host::render {

namespace {

// A cell is as big as a few items: small enough that it holds few objects, large enough that
// a box spans few cells.
constexpr int cellPixels = 64;

Point offsetBy(Point origin, const Rect& rect) { return {origin.x() + rect.x, origin.y() + rect.y}; }

bool isDrawnAlone(const PlacedObject& entry) { return entry.kind != PlacedObject::Kind::insideTableFrame; }

}  // namespace

void FormLayout::clear() {
    built_ = false;
    objects_.clear();
    indexOf_.clear();
    cells_.clear();
    seen_.clear();
}

void FormLayout::build(const FormInstance& form, int scale) {
    clear();
    scale_ = scale;
    frame_ = frameBoundsOf(form, scale);
    place(form.page(), nullptr, {0, 0}, frame_, none);
    // Rounded up, so that a partly covered last cell counts: a frame 130 pixels wide has 3
    // columns.
    columns_ = (frame_.width + cellPixels - 1) / cellPixels;
    rows_ = (frame_.height + cellPixels - 1) / cellPixels;
    cells_.assign(static_cast<std::size_t>(std::max(0, columns_)) * static_cast<std::size_t>(std::max(0, rows_)), {});
    // Filing needs the finished grid, and going by rising index keeps the cells ascending.
    for (std::uint32_t index = 0; index < objects_.size(); ++index) file(index);
    seen_.assign(objects_.size(), 0);
    query_ = 0;
    built_ = true;
}

void FormLayout::place(const Object& object, const Object* parent, Point containerOrigin, const PixelRect& clip,
                       std::uint32_t drawnBy) {
    // The entry goes in before its children, so a container is drawn below what it holds.
    const auto index = static_cast<std::uint32_t>(objects_.size());
    PlacedObject& entry = objects_.emplace_back();
    entry.object = &object;
    entry.parent = parent;
    entry.containerOrigin = containerOrigin;
    entry.clip = clip;
    entry.drawnBy = drawnBy;
    entry.rect = object.rect();
    entry.childCount = object.children().size();
    const bool insideFrame = drawnBy != none;
    if (const auto* line = object.as<LineObject>()) {
        entry.kind = insideFrame ? PlacedObject::Kind::insideTableFrame : PlacedObject::Kind::line;
        entry.own = lineBounds(*line, containerOrigin, scale_);
        entry.lineStart = line->line().start;
        entry.lineEnd = line->line().end;
        entry.lineWidth = line->line().width;
    } else {
        entry.kind = insideFrame                        ? PlacedObject::Kind::insideTableFrame
                     : object.is(ObjectClass::tableFrame) ? PlacedObject::Kind::tableFrame
                                                      : PlacedObject::Kind::object;
        entry.own = objectPixels(object, containerOrigin, scale_);
    }
    // An object outside its container's visible part gets an empty rectangle here. It stays in the
    // list but is not filed in the grid.
    entry.visible = entry.own.intersection(clip);
    indexOf_[&object] = index;

    // Copied out of the entry because placing a child may grow objects_ and leave the reference
    // dangling.
    const PixelRect childClip = entry.visible;
    // The outermost table frame is passed down, even through a frame inside it, so drawnEntry
    // reaches the drawing entry in one step.
    const std::uint32_t childDrawnBy = insideFrame ? drawnBy : object.is(ObjectClass::tableFrame) ? index : none;
    const Point origin = offsetBy(containerOrigin, object.rect());
    for (const auto& child : object.children()) place(*child, &object, origin, childClip, childDrawnBy);
}

template <class Layout, class Visit>
void FormLayout::forCellsOf(Layout& layout, const PixelRect& rect, Visit&& visit) {
    const PixelRect inFrame = rect.intersection(layout.frame_);
    if (inFrame.isEmpty()) return;
    const int firstColumn = (inFrame.x - layout.frame_.x) / cellPixels;
    // right() lies one past the last pixel: a rectangle ending at 128 in a frame starting at 0 has
    // its last pixel at 127, in column 1, and does not reach column 2.
    const int lastColumn = (inFrame.right() - 1 - layout.frame_.x) / cellPixels;
    const int firstRow = (inFrame.y - layout.frame_.y) / cellPixels;
    const int lastRow = (inFrame.bottom() - 1 - layout.frame_.y) / cellPixels;
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column)
            visit(layout.cells_[static_cast<std::size_t>(row) * layout.columns_ + column]);
}

void FormLayout::file(std::uint32_t index) {
    const PlacedObject& entry = objects_[index];
    if (!isDrawnAlone(entry) || entry.visible.isEmpty()) return;
    forCellsOf(*this, entry.visible, [&](std::vector<std::uint32_t>& cell) {
        // A line filed again after a move may belong between entries already there, so it is
        // inserted in order; unfile's binary search relies on that.
        cell.insert(std::upper_bound(cell.begin(), cell.end(), index), index);
    });
}

void FormLayout::unfile(std::uint32_t index) {
    const PlacedObject& entry = objects_[index];
    if (!isDrawnAlone(entry) || entry.visible.isEmpty()) return;
    forCellsOf(*this, entry.visible, [&](std::vector<std::uint32_t>& cell) {
        auto place = std::lower_bound(cell.begin(), cell.end(), index);
        if (place != cell.end() && *place == index) cell.erase(place);
    });
}

std::uint32_t FormLayout::indexOf(const Object* object) const {
    auto found = indexOf_.find(object);
    return found != indexOf_.end() ? found->second : none;
}

const PlacedObject& FormLayout::drawnEntry(std::uint32_t index) const {
    const PlacedObject& entry = objects_[index];
    return entry.kind == PlacedObject::Kind::insideTableFrame ? objects_[entry.drawnBy] : entry;
}

void FormLayout::moveLine(std::uint32_t index) {
    // This must come before the entry changes: unfile finds the old cells from the old visible
    // rectangle, and a later call would leave the index behind in them.
    unfile(index);
    PlacedObject& entry = objects_[index];
    const auto& line = *entry.object->as<LineObject>();  // only a line's entry moves as a line
    entry.own = lineBounds(line, entry.containerOrigin, scale_);
    entry.visible = entry.own.intersection(entry.clip);
    entry.lineStart = line.line().start;
    entry.lineEnd = line.line().end;
    entry.lineWidth = line.line().width;
    file(index);
}

void FormLayout::entriesMeeting(const PixelRect& area, std::vector<std::uint32_t>& into) const {
    into.clear();
    // A new number makes all marks of earlier queries stale without clearing seen_. These marks
    // change even in a const call, so two threads must not query one layout at once.
    if (++query_ == 0) {  // the count went round: no entry may look taken
        std::fill(seen_.begin(), seen_.end(), 0);
        query_ = 1;
    }
    forCellsOf(*this, area, [&](const std::vector<std::uint32_t>& cell) {
        for (std::uint32_t index : cell) {
            // An object spanning several cells turns up in several of them but is taken once.
            // Sharing a cell does not yet mean meeting the area, hence the test of the rectangles.
            if (seen_[index] == query_ || !objects_[index].visible.intersects(area)) continue;
            seen_[index] = query_;
            into.push_back(index);
        }
    });
    // Cells are visited row by row, so the indexes arrive mixed: cells holding 2, 7 and then 5
    // give 2, 5, 7, the drawing order.
    std::sort(into.begin(), into.end());
}

bool FormLayout::holds(const FormInstance& form) const {
    if (!built_ || frame_ != frameBoundsOf(form, scale_)) return false;
    std::uint32_t index = 0;
    // The objects in containment order, each compared with its entry: only objects that the
    // tree still holds are read, never an entry's own pointer.
    auto same = [&](auto& self, const Object& object, const Object* parent) -> bool {
        if (index >= objects_.size()) return false;
        const PlacedObject& entry = objects_[index++];
        // Comparing addresses in walking order also catches siblings that changed places, though
        // their number is the same.
        if (entry.object != &object || entry.parent != parent || entry.rect != object.rect() ||
            entry.childCount != object.children().size())
            return false;
        // The ends and width of a line are compared besides its rect, as what it covers is worked
        // out from the line itself.
        if (const auto* line = object.as<LineObject>();
            line != nullptr && (entry.lineStart != line->line().start || entry.lineEnd != line->line().end ||
                                entry.lineWidth != line->line().width))
            return false;
        for (const auto& child : object.children())
            if (!self(self, *child, &object)) return false;
        return true;
    };
    return same(same, form.page(), nullptr) && index == objects_.size();
}

}  // namespace host::render

#pragma once
// Where each object of a form falls in its frame at one scale: the objects in drawing order
// (the tree's containment order), each with its rectangle, what its containers leave of it
// and where its container stands, and a grid of the frame's cells that finds the objects
// meeting an area without a walk of the tree. A painter draws an area from it object by
// object, as the walk of the whole tree would (TreeDrawing.h).
//
// A table frame is one piece: it draws its row copies itself, and what lies inside it is
// drawn with it.

#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "host/api/Geometry.h"
#include "host/render/PixelGeometry.h"

namespace host {
class FormInstance;
class Object;
}  // namespace host

namespace host::render {

struct PlacedObject {
    enum class Kind { object, line, tableFrame, insideTableFrame };

    const Object* object = nullptr;
    const Object* parent = nullptr;
    Kind kind = Kind::object;
    Point containerOrigin;  // the container's top left corner on the page, in twips
    PixelRect own;          // the object's rectangle; a line's: what the line covers
    PixelRect clip;         // what the containers leave visible
    PixelRect visible;      // own and clip together
    std::uint32_t drawnBy = 0;  // inside a table frame: the index of the frame's entry

    // What the places were read from, to tell when they no longer hold.
    Rect rect;
    std::size_t childCount = 0;
    Point lineStart;
    Point lineEnd;
    std::int32_t lineWidth = 0;
};

class FormLayout {
public:
    static constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();

    void build(const FormInstance& form, int scale);
    void clear();
    bool isBuilt() const { return built_; }
    // Whether every object stands where it stood, holds what it held and no object came or
    // went since the layout was built.
    bool holds(const FormInstance& form) const;

    const std::vector<PlacedObject>& objects() const { return objects_; }
    std::uint32_t indexOf(const Object* object) const;
    // The entry that draws the object: itself, or the table frame it lies in.
    const PlacedObject& drawnEntry(std::uint32_t index) const;

    // A line was drawn elsewhere since: its place follows.
    void moveLine(std::uint32_t index);

    // The entries drawn on their own (no object inside a table frame) that meet the area, in
    // drawing order, into a list the caller keeps.
    void entriesMeeting(const PixelRect& area, std::vector<std::uint32_t>& into) const;

private:
    void place(const Object& object, const Object* parent, Point containerOrigin, const PixelRect& clip,
               std::uint32_t drawnBy);
    void file(std::uint32_t index);
    void unfile(std::uint32_t index);
    // Every cell the rectangle meets, of a layout as constant as the caller's.
    template <class Layout, class Visit>
    static void forCellsOf(Layout& layout, const PixelRect& rect, Visit&& visit);

    bool built_ = false;
    int scale_ = 1;
    PixelRect frame_;
    std::vector<PlacedObject> objects_;
    std::unordered_map<const Object*, std::uint32_t> indexOf_;
    std::int32_t columns_ = 0;
    std::int32_t rows_ = 0;
    std::vector<std::vector<std::uint32_t>> cells_;  // row by row: entries, ascending
    mutable std::vector<std::uint32_t> seen_;         // per entry: the last query that took it
    mutable std::uint32_t query_ = 0;
};

}  // namespace host::render

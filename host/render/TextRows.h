#pragma once
// What a field showed at the last paint, row by row: a key changes one row of a long note, or
// the few rows its paragraph wraps into, and only those need drawing again and sending to the
// page. A field's rows are comparable from paint to paint while everything else about it (its
// place, label, fonts, scrolling, scroll bar, focus) stays as it was; when any of that changes
// the whole field is drawn again.

#include <cstdint>
#include <optional>
#include <vector>

#include "host/render/PixelGeometry.h"

namespace host {
class FieldObject;
class Object;
class TextMeasure;
}  // namespace host

namespace host::render {

struct DrawingContext;

struct ShownRows {
    std::uint64_t frame = 0;          // all that is not the rows
    std::vector<std::uint64_t> rows;  // per row of the box, from its top: the line there, its marks
    std::vector<PixelRect> bands;     // per row: the part of the frame (at the paint's scale) it is drawn in
    std::vector<bool> tall;           // per row: it holds characters a fallback font may draw past its row
    // The edit region the field fills with its opaque ground (at the paint's scale): nothing
    // drawn before the field shows through it.
    PixelRect ground;
};

// Whether the object's changes may be drawn row by row: a field of its own (not a table
// frame's cell).
bool showsRows(const Object& object);
ShownRows shownRowsOf(const DrawingContext& context, const FieldObject& field, const TextMeasure& measure);
// The parts of the frame that differ between two showings, none when everything did (the
// field is drawn again whole).
std::optional<std::vector<PixelRect>> changedBands(const ShownRows& before, const ShownRows& now);

}  // namespace host::render

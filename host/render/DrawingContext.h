#pragma once
// What every drawing step needs: the Cairo context of the frame, the scale, the form (for
// its focus and pointer), whether the form is the one the person works in, and, while the
// copies of a table frame's row are drawn, the row.

#include <cairo.h>

#include <vector>

#include "host/api/Constants.h"
#include "host/api/Picture.h"
#include "host/render/PixelGeometry.h"

namespace host {
class FormInstance;
class Object;
class TableFrameObject;
class TextMeasure;
struct TableRow;
}  // namespace host

namespace host::render {

class CairoTextMeasure;

// One copy of a table frame's row template and the row of the table it shows.
struct RowCopy {
    const TableFrameObject* frame = nullptr;
    const TableRow* row = nullptr;  // nullptr for a copy past the last row
    bool isCurrent = false;         // the frame's current row: its fields show their own text
    bool isHighlighted = false;     // drawn on the selection colour
};

struct DrawingContext {
    cairo_t* cairo = nullptr;
    int scale = 1;
    const FormInstance* form = nullptr;
    const TextMeasure* measure = nullptr;  // the fonts' advances, for the layout of texts
    const CairoTextMeasure* fonts = nullptr;  // the fonts that shape and draw the texts' glyphs
    // False for a form in a window behind the one the person works in: it is drawn as an
    // unfocused form is, without the focus frame, the selection and the current row's colour.
    bool formHasFocus = true;
    // Only objects whose visible bounds meet one of these are drawn; none means all.
    const std::vector<PixelRect>* onlyWithin = nullptr;
    const RowCopy* rowCopy = nullptr;  // set inside a table frame's row copies
    // A bitmap drawn with another picture than its own (an item of an unfocused form drawn
    // without its focus look), and that picture.
    const Object* standInFor = nullptr;
    const Picture* standIn = nullptr;

    bool hasFocus(const Object& object) const;
    // The focus is on object or on something inside it.
    bool holdsFocus(const Object& object) const;
    bool isWanted(const PixelRect& visibleBounds) const;
};

// Small Cairo steps shared by the drawing of every class.
void setSourceColor(cairo_t* cairo, Color color);
void fillRect(cairo_t* cairo, const PixelRect& rect, Color color);
void clipTo(cairo_t* cairo, const PixelRect& rect);
// A frame of the given thickness just inside rect.
void strokeInside(cairo_t* cairo, const PixelRect& rect, int thickness, Color color);

}  // namespace host::render

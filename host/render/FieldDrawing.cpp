// Fields: the label, the edit region (white and sunken) and the value in it as the field's
// text view lays it out (runtime/objects/TextView.h): a memo wrapped and scrolled by lines, with its
// scroll bar while it has more lines than it shows, a one-line field scrolled sideways; the
// selection and the text cursor while the field has the focus. A field of a table frame's
// row template is drawn as a cell of the row: no edit region, the row's value, and the
// selection colours on the highlighted row.

#include <string>

#include "host/api/Text.h"
#include "host/render/Edges.h"
#include "host/render/ObjectDrawing.h"
#include "host/render/Palette.h"
#include "host/render/ScrollBarDrawing.h"
#include "host/render/TextBlock.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/objects/TableFrameObject.h"
#include "host/runtime/objects/Object.h"

namespace host::render {

namespace {

PixelRect within(const PixelRect& field, const Rect& relativeTwips, int scale) {
    PixelRect part = framePixels(relativeTwips, scale);
    return {field.x + part.x, field.y + part.y, part.width, part.height};
}

void drawLabel(const DrawingContext& context, const FieldObject& field, const PixelRect& rect) {
    if (field.field().label.empty()) return;
    TextInArea label;
    label.text = field.field().label;
    label.font = field.font();
    label.centredVertically = true;
    drawTextInArea(context, within(rect, field.field().labelRect, context.scale), label);
}

// Whether any of rect lies in the clip the drawing is held to: a row of a note drawn again
// leaves the note's scroll bar as it was.
bool meetsClip(cairo_t* cairo, const PixelRect& rect) {
    double left = 0, top = 0, right = 0, bottom = 0;
    cairo_clip_extents(cairo, &left, &top, &right, &bottom);
    return rect.x < right && rect.right() > left && rect.y < bottom && rect.bottom() > top;
}

// The value of a row that is not the current one: the field's column of that row.
std::string rowValue(const FieldObject& field, const RowCopy& copy) {
    if (copy.row == nullptr || copy.frame == nullptr) return {};
    const std::vector<std::string>& columns = copy.frame->tableFrame().columns;
    for (std::size_t column = 0; column < columns.size() && column < copy.row->values.size(); ++column)
        if (equalsNoCase(columns[column], field.tableState.binding.fieldName)) return copy.row->values[column].toText();
    return {};
}

// The field's own text in its view; with marks, the selection and the cursor show, or the
// composition the field shows.
void drawOwnValue(const DrawingContext& context, const Object& field, const TextView& view, bool marks,
                  std::optional<Color> colorOverride = std::nullopt) {
    TextLook look = viewLookOf(field, view, marks);
    look.colorOverride = colorOverride;
    drawTextView(context, field, view, look);
}

// A cell of one row copy. The current row's cell that is being edited shows as a white edit
// cell with the cursor; otherwise the row reads as a list's selection.
void drawCell(const DrawingContext& context, const FieldObject& field, const PixelRect& rect, const RowCopy& copy) {
    if (!copy.isCurrent) {
        const int margin = fieldTextMargin * context.scale;
        TextInArea value;
        const std::string text = rowValue(field, copy);
        value.text = text;
        value.font = field.font();
        value.alignment = field.alignment();
        value.centredVertically = !field.field().memo;
        drawTextInArea(context, {rect.x + margin, rect.y, rect.width - 2 * margin, rect.height}, value);
        return;
    }
    const TextView view = TextView::asShown(field, *context.measure);
    if (context.hasFocus(field) && field.field().editing) {
        fillRect(context.cairo, rect, palette::editBackground);
        drawOwnValue(context, field, view, true);
        return;
    }
    drawOwnValue(context, field, view, false,
                 copy.isHighlighted ? std::optional<Color>(palette::selectionText) : std::nullopt);
}

}  // namespace

void drawField(const DrawingContext& context, const FieldObject& field, const PixelRect& rect) {
    if (context.measure == nullptr) return;
    if (context.rowCopy != nullptr) return drawCell(context, field, rect, *context.rowCopy);
    drawLabel(context, field, rect);
    const TextView view = TextView::asShown(field, *context.measure);
    const PixelRect region = view.ground().shrunkBy(-sunkenEdgeWidth).scaledBy(context.scale);
    fillRect(context.cairo, region, palette::editBackground);
    drawSunkenEdge(context.cairo, region, context.scale);
    drawOwnValue(context, field, view, context.hasFocus(field));
    if (view.scrollBar() && meetsClip(context.cairo, view.scrollBar()->bar.scaledBy(context.scale)))
        drawScrollBar(context, *view.scrollBar());
}

}  // namespace host::render

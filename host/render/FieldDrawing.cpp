// Fields: the label, the edit region (white and sunken) and the value in it, with the
// selection and the text cursor while the field has the focus. A field of a table frame's
// row template is drawn as a cell of the row: no edit region, the row's value, and the
// selection colours on the highlighted row.

#include <string>

#include "host/api/Text.h"
#include "host/render/Edges.h"
#include "host/render/ObjectDrawing.h"
#include "host/render/Palette.h"
#include "host/render/TextBlock.h"
#include "host/runtime/Object.h"

namespace host::render {

namespace {

// Frame pixels between an edit region's edge and its text.
constexpr int textMargin = 1;

PixelRect within(const PixelRect& field, const Rect& relativeTwips, int scale) {
    PixelRect part = framePixels(relativeTwips, scale);
    return {field.x + part.x, field.y + part.y, part.width, part.height};
}

PixelRect editRegion(const Object& field, const PixelRect& rect, int scale) {
    if (field.field.editRect.width <= 0) return rect;
    return within(rect, field.field.editRect, scale);
}

void drawLabel(const DrawingContext& context, const Object& field, const PixelRect& rect) {
    if (field.field.label.empty()) return;
    TextBlock label;
    label.text = field.field.label;
    label.font = field.font;
    label.centredVertically = true;
    drawTextBlock(context, within(rect, field.field.labelRect, context.scale), label);
}

// The value of a row that is not the current one: the field's column of that row.
std::string rowValue(const Object& field, const RowCopy& copy) {
    if (copy.row == nullptr || copy.frame == nullptr) return {};
    const std::vector<std::string>& columns = copy.frame->tableFrame.columns;
    for (std::size_t column = 0; column < columns.size() && column < copy.row->values.size(); ++column)
        if (equalsNoCase(columns[column], field.field.binding.fieldName)) return copy.row->values[column].toText();
    return {};
}

// The value in area; marks: the selection and cursor show (the field has the focus for
// typing); lightOnSelection: the value stands on the selection colour of a highlighted row.
struct ValueLook {
    bool ownText = true;  // the field's own text and colours, else a row's value in the font colour
    bool marks = false;
    bool lightOnSelection = false;
};

void drawValue(const DrawingContext& context, const Object& field, const PixelRect& area, std::string_view text,
               ValueLook look) {
    TextBlock value;
    value.text = text;
    value.font = field.font;
    value.alignment = field.alignment;
    value.centredVertically = !field.field.memo;
    if (look.ownText) {
        value.colorRuns = &field.colorRuns;
        value.firstLine = field.field.memo ? field.field.firstLine : 0;
    }
    if (look.marks) {
        value.selectionBegin = field.selectionBegin();
        value.selectionEnd = field.selectionEnd();
        value.cursor = static_cast<std::size_t>(std::max(0, field.cursorPosition));
    }
    if (look.lightOnSelection) value.colorOverride = palette::selectionText;
    int margin = textMargin * context.scale;
    drawTextBlock(context, {area.x + margin, area.y, area.width - 2 * margin, area.height}, value);
}

// A cell of one row copy. The current row's cell that is being edited shows as a white edit
// cell with the cursor; otherwise the row reads as a list's selection.
void drawCell(const DrawingContext& context, const Object& field, const PixelRect& rect, const RowCopy& copy) {
    if (!copy.isCurrent) {
        std::string value = rowValue(field, copy);
        drawValue(context, field, rect, value, {false, false, false});
        return;
    }
    if (context.hasFocus(field) && field.field.editing) {
        fillRect(context.cairo, rect, palette::editBackground);
        drawValue(context, field, rect, field.text, {true, true, false});
        return;
    }
    drawValue(context, field, rect, field.text, {true, false, copy.isHighlighted});
}

}  // namespace

void drawField(const DrawingContext& context, const Object& field, const PixelRect& rect) {
    if (context.rowCopy != nullptr) return drawCell(context, field, rect, *context.rowCopy);
    drawLabel(context, field, rect);
    PixelRect region = editRegion(field, rect, context.scale);
    fillRect(context.cairo, region, palette::editBackground);
    drawSunkenEdge(context.cairo, region, context.scale);
    drawValue(context, field, insideEdge(region, context.scale), field.text, {true, context.hasFocus(field), false});
}

}  // namespace host::render

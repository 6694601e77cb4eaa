// Table frames: a white, sunken list whose rows are copies of its row template, one per row
// of its table from the top row down, and the current row highlighted.

#include "host/render/Edges.h"
#include "host/render/ObjectDrawing.h"
#include "host/render/Palette.h"
#include "host/runtime/objects/TableFrameObject.h"
#include "host/runtime/objects/Object.h"

namespace host::render {

void drawTableFrame(const DrawingContext& context, const TableFrameObject&, const PixelRect& rect) {
    fillRect(context.cairo, rect, palette::editBackground);
    drawSunkenEdge(context.cairo, rect, context.scale);
}

void drawRecord(const DrawingContext& context, const PixelRect& rect) {
    // Outside a row copy, and for a row that is not the current one, nothing is drawn, so the
    // ground drawTableFrame filled stays visible.
    if (context.rowCopy == nullptr || !context.rowCopy->isCurrent) return;
    fillRect(context.cairo, rect,
             context.rowCopy->isHighlighted ? palette::selectionBackground : palette::inactiveRowBackground);
}

std::vector<PlacedRowCopy> rowCopiesOf(const TableFrameObject& frame, const Object& record, bool frameHoldsFocus) {
    std::vector<PlacedRowCopy> copies;
    const TableFrameData& data = frame.tableFrame();
    std::int32_t rowHeight = record.rect().height;
    if (rowHeight <= 0) return copies;
    auto rowCount = static_cast<std::int32_t>(data.rows.size());
    for (std::int32_t copy = 0;; ++copy) {
        std::int32_t row = data.topRow + copy;
        std::int32_t offset = copy * rowHeight;
        // A row counts as fitting when its top lies inside the frame, even if its bottom does not.
        // With a template at y 20 and 200 high in a frame 500 high, the tops are 20, 220 and 420,
        // and the copy at 620 ends the loop. A topRow at or past the last row gives no copies.
        if (row >= rowCount || record.rect().y + offset >= frame.rect().height) break;
        PlacedRowCopy placed;
        placed.rowOffset = offset;
        placed.copy.frame = &frame;
        // The copy borrows the frame and the row, so the result must be used before the frame's
        // rows change.
        placed.copy.row = &data.rows[static_cast<std::size_t>(row)];
        placed.copy.isCurrent = row == data.currentRow;
        placed.copy.isHighlighted = placed.copy.isCurrent && frameHoldsFocus;
        copies.push_back(placed);
    }
    return copies;
}

}  // namespace host::render

#pragma once
// The look of each class of object, drawn into the object's rectangle in frame pixels. The
// tree walk (TreeDrawing.h) clips every object to its containers and draws its contents
// after it, so that each step here draws only the object itself.

#include <cstdint>
#include <vector>

#include "host/api/Geometry.h"
#include "host/render/DrawingContext.h"

namespace host {
class BitmapObject;
class BoxObject;
class FieldObject;
class FormInstance;
class LineObject;
class Object;
class TableFrameObject;
}  // namespace host

namespace host::render {

void drawPage(const DrawingContext& context, const PixelRect& rect);
void drawBox(const DrawingContext& context, const BoxObject& box, const PixelRect& rect);
void drawBitmap(const DrawingContext& context, const BitmapObject& bitmap, const PixelRect& rect);
void drawText(const DrawingContext& context, const Object& text, const PixelRect& rect);
void drawField(const DrawingContext& context, const FieldObject& field, const PixelRect& rect);
void drawTableFrame(const DrawingContext& context, const TableFrameObject& frame, const PixelRect& rect);
// One copy of a table frame's row template: the current row on the selection colour while the
// focus is in the frame, on grey otherwise.
void drawRecord(const DrawingContext& context, const PixelRect& rect);
void drawButton(const DrawingContext& context, const Object& button, const PixelRect& rect);
// A push button shows pressed while the left button went down on it and the pointer is over it.
bool isButtonHeldDown(const FormInstance& form, const Object& button);
// A line runs from start to end, points in twips relative to its container, whose top left
// corner is at containerOrigin on the page.
void drawLine(const DrawingContext& context, const LineObject& line, Point containerOrigin);
// The frame pixels a line covers.
PixelRect lineBounds(const LineObject& line, Point containerOrigin, int scale);

// The copies of a table frame's row template, one per row shown from the top row on, each
// rowOffset twips below the template, for as many rows as the frame has and fit in it.
struct PlacedRowCopy {
    RowCopy copy;
    std::int32_t rowOffset = 0;
};
std::vector<PlacedRowCopy> rowCopiesOf(const TableFrameObject& frame, const Object& record, bool frameHoldsFocus);

}  // namespace host::render

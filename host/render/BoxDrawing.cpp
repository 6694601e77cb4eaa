// Pages and boxes: flat areas, a box with its optional fill and one-pixel frame.

#include "host/render/ObjectDrawing.h"
#include "host/render/Palette.h"
#include "host/runtime/objects/BoxObject.h"
#include "host/runtime/objects/Object.h"

namespace host::render {

void drawPage(const DrawingContext& context, const PixelRect& rect) {
    fillRect(context.cairo, rect, palette::pageBackground);
}

void drawBox(const DrawingContext& context, const BoxObject& box, const PixelRect& rect) {
    if (box.box().fill) fillRect(context.cairo, rect, *box.box().fill);
    if (box.box().frame) strokeInside(context.cairo, rect, context.scale, palette::boxFrame);
}

}  // namespace host::render

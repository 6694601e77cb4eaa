#include "host/render/TreeDrawing.h"

#include "host/render/ObjectDrawing.h"
#include "host/runtime/objects/FormInstance.h"

namespace host::render {

namespace {

Point offsetBy(Point origin, const Rect& rect) {
    return {origin.x() + rect.x, origin.y() + rect.y};
}

}  // namespace

PixelRect objectPixels(const Object& object, Point containerOrigin, int scale) {
    Point origin = offsetBy(containerOrigin, object.rect);
    return framePixels({origin.x(), origin.y(), object.rect.width, object.rect.height}, scale);
}

void drawObjectLook(const DrawingContext& context, const Object& object, const PixelRect& rect) {
    if (object.is(classes::page)) return drawPage(context, rect);
    if (object.is(classes::box)) return drawBox(context, object, rect);
    if (object.is(classes::bitmap)) return drawBitmap(context, object, rect);
    if (object.is(classes::text)) return drawText(context, object, rect);
    if (object.is(classes::field)) return drawField(context, object, rect);
    if (object.is(classes::tableFrame)) return drawTableFrame(context, object, rect);
    if (object.is(classes::record)) return drawRecord(context, rect);
    if (object.is(classes::button)) return drawButton(context, object, rect);
}

namespace {

void drawRowCopies(const DrawingContext& context, const Object& frame, const Object& record, Point frameOrigin,
                   const PixelRect& visibleArea) {
    for (const PlacedRowCopy& placed : rowCopiesOf(frame, record, context.holdsFocus(frame))) {
        DrawingContext copyContext = context;
        copyContext.rowCopy = &placed.copy;
        drawSubtree(copyContext, record, {frameOrigin.x(), frameOrigin.y() + placed.rowOffset}, visibleArea);
    }
}

}  // namespace

void drawSubtree(const DrawingContext& context, const Object& object, Point containerOrigin, const PixelRect& visibleArea) {
    cairo_t* cairo = context.cairo;
    if (object.is(classes::line)) {
        if (context.isWanted(lineBounds(object, containerOrigin, context.scale).intersection(visibleArea)))
            drawLine(context, object, containerOrigin);
        return;
    }
    PixelRect rect = objectPixels(object, containerOrigin, context.scale);
    PixelRect visible = rect.intersection(visibleArea);
    if (visible.isEmpty() || !context.isWanted(visible)) return;

    Point origin = offsetBy(containerOrigin, object.rect);
    cairo_save(cairo);
    clipTo(cairo, rect);
    drawObjectLook(context, object, rect);
    for (const auto& child : object.children) {
        if (object.is(classes::tableFrame) && child->is(classes::record)) {
            drawRowCopies(context, object, *child, origin, visible);
        } else {
            drawSubtree(context, *child, origin, visible);
        }
    }
    cairo_restore(cairo);
}

PixelRect frameBoundsOf(const FormInstance& form, int scale) {
    return framePixels({0, 0, form.page().rect.width, form.page().rect.height}, scale);
}

void drawForm(const DrawingContext& context, const FormInstance& form) {
    drawSubtree(context, form.page(), {0, 0}, frameBoundsOf(form, context.scale));
}

}  // namespace host::render

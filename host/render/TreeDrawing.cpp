#include "host/render/TreeDrawing.h"

#include "host/render/ObjectDrawing.h"
#include "host/runtime/FormInstance.h"

namespace host::render {

namespace {

Point offsetBy(Point origin, const Rect& rect) {
    return {origin.x() + rect.x, origin.y() + rect.y};
}

PixelRect pixelsOf(const Object& object, Point containerOrigin, int scale) {
    Point origin = offsetBy(containerOrigin, object.rect);
    return framePixels({origin.x(), origin.y(), object.rect.width, object.rect.height}, scale);
}

void drawOwnLook(const DrawingContext& context, const Object& object, const PixelRect& rect) {
    if (object.is(classes::page)) return drawPage(context, rect);
    if (object.is(classes::box)) return drawBox(context, object, rect);
    if (object.is(classes::bitmap)) return drawBitmap(context, object, rect);
    if (object.is(classes::text)) return drawText(context, object, rect);
    if (object.is(classes::field)) return drawField(context, object, rect);
    if (object.is(classes::tableFrame)) return drawTableFrame(context, object, rect);
    if (object.is(classes::record)) return drawRecord(context, rect);
    if (object.is(classes::button)) return drawButton(context, object, rect);
}

void drawTree(const DrawingContext& context, const Object& object, Point containerOrigin, const PixelRect& visibleArea);

void drawRowCopies(const DrawingContext& context, const Object& frame, const Object& record, Point frameOrigin,
                   const PixelRect& visibleArea) {
    for (const PlacedRowCopy& placed : rowCopiesOf(frame, record, context.holdsFocus(frame))) {
        DrawingContext copyContext = context;
        copyContext.rowCopy = &placed.copy;
        drawTree(copyContext, record, {frameOrigin.x(), frameOrigin.y() + placed.rowOffset}, visibleArea);
    }
}

void drawTree(const DrawingContext& context, const Object& object, Point containerOrigin, const PixelRect& visibleArea) {
    cairo_t* cairo = context.cairo;
    if (object.is(classes::line)) {
        if (context.isWanted(lineBounds(object, containerOrigin, context.scale).intersection(visibleArea)))
            drawLine(context, object, containerOrigin);
        return;
    }
    PixelRect rect = pixelsOf(object, containerOrigin, context.scale);
    PixelRect visible = rect.intersection(visibleArea);
    if (visible.isEmpty() || !context.isWanted(visible)) return;

    Point origin = offsetBy(containerOrigin, object.rect);
    cairo_save(cairo);
    clipTo(cairo, rect);
    drawOwnLook(context, object, rect);
    for (const auto& child : object.children) {
        if (object.is(classes::tableFrame) && child->is(classes::record)) {
            drawRowCopies(context, object, *child, origin, visible);
        } else {
            drawTree(context, *child, origin, visible);
        }
    }
    cairo_restore(cairo);
}

void collectVisible(const Object& object, Point containerOrigin, const PixelRect& visibleArea, int scale,
                    const Object* drawnByFrame, std::vector<VisibleObject>& into) {
    if (object.is(classes::line)) {
        into.push_back({&object, lineBounds(object, containerOrigin, scale).intersection(visibleArea), drawnByFrame});
        return;
    }
    PixelRect visible = pixelsOf(object, containerOrigin, scale).intersection(visibleArea);
    into.push_back({&object, visible, drawnByFrame});
    Point origin = offsetBy(containerOrigin, object.rect);
    const Object* frameOfChildren = drawnByFrame != nullptr ? drawnByFrame : object.is(classes::tableFrame) ? &object : nullptr;
    for (const auto& child : object.children) collectVisible(*child, origin, visible, scale, frameOfChildren, into);
}

}  // namespace

PixelRect frameBoundsOf(const FormInstance& form, int scale) {
    return framePixels({0, 0, form.page().rect.width, form.page().rect.height}, scale);
}

void drawForm(const DrawingContext& context, const FormInstance& form) {
    drawTree(context, form.page(), {0, 0}, frameBoundsOf(form, context.scale));
}

std::vector<VisibleObject> visibleObjectsOf(const FormInstance& form, int scale) {
    std::vector<VisibleObject> objects;
    collectVisible(form.page(), {0, 0}, frameBoundsOf(form, scale), scale, nullptr, objects);
    return objects;
}

}  // namespace host::render

/*
 * Draws a form by descending from its page through the object tree, parents before their contents,
 * into one cairo context. drawForm starts drawSubtree at the page; each level adds an object's
 * position to its container's, turns the sum into pixels, narrows the visible area and hands both
 * on to the children. Records in a table frame go through drawRowCopies, which draws the same
 * subtree once per row shown. The cairo clip bounds the painting, while the visibleArea argument
 * decides early what can be skipped.
 */
#include "host/render/TreeDrawing.h"

#include "host/render/ObjectDrawing.h"
#include "host/runtime/objects/BitmapObject.h"
#include "host/runtime/objects/BoxObject.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/objects/LineObject.h"
#include "host/runtime/objects/TableFrameObject.h"
#include "host/runtime/objects/FormInstance.h"

namespace host::render {

namespace {

Point offsetBy(Point origin, const Rect& rect) {
    return {origin.x() + rect.x, origin.y() + rect.y};
}

}  // namespace

// The positions are added before scaling: a container at (100, 200) and an object at (30, 40) give
// (130, 240) on the page, and that sum is converted.
PixelRect objectPixels(const Object& object, Point containerOrigin, int scale) {
    Point origin = offsetBy(containerOrigin, object.rect());
    return framePixels({origin.x(), origin.y(), object.rect().width, object.rect().height}, scale);
}

void drawObjectLook(const DrawingContext& context, const Object& object, const PixelRect& rect) {
    switch (object.objectClass()) {
    case ObjectClass::page: return drawPage(context, rect);
    case ObjectClass::box: return drawBox(context, *object.as<BoxObject>(), rect);
    case ObjectClass::bitmap: return drawBitmap(context, *object.as<BitmapObject>(), rect);
    case ObjectClass::text: return drawText(context, object, rect);
    case ObjectClass::field: return drawField(context, *object.as<FieldObject>(), rect);
    case ObjectClass::tableFrame: return drawTableFrame(context, *object.as<TableFrameObject>(), rect);
    case ObjectClass::record: return drawRecord(context, rect);
    case ObjectClass::button: return drawButton(context, object, rect);
    case ObjectClass::form:
    case ObjectClass::line: return;  // the form is its page; lines are drawn over their container
    }
}

namespace {

void drawRowCopies(const DrawingContext& context, const TableFrameObject& frame, const Object& record, Point frameOrigin,
                   const PixelRect& visibleArea) {
    for (const PlacedRowCopy& placed : rowCopiesOf(frame, record, context.holdsFocus(frame))) {
        DrawingContext copyContext = context;
        // Each copy gets its own context, so everything below the record knows which row it stands
        // for and the caller's context stays unchanged.
        copyContext.rowCopy = &placed.copy;
        // Only y moves: with the frame at y 1000 and a row offset of 300, a record whose own y is
        // 50 lands at 1350.
        drawSubtree(copyContext, record, {frameOrigin.x(), frameOrigin.y() + placed.rowOffset}, visibleArea);
    }
}

}  // namespace

void drawSubtree(const DrawingContext& context, const Object& object, Point containerOrigin, const PixelRect& visibleArea) {
    cairo_t* cairo = context.cairo;
    if (const auto* line = object.as<LineObject>()) {
        if (context.isWanted(lineBounds(*line, containerOrigin, context.scale).intersection(visibleArea)))
            drawLine(context, *line, containerOrigin);
        // Lines leave before a clip to their own rectangle is set; the container's clip still
        // holds.
        return;
    }
    PixelRect rect = objectPixels(object, containerOrigin, context.scale);
    PixelRect visible = rect.intersection(visibleArea);
    // Skipping an object skips its whole subtree, whose visible part could only lie inside this
    // one.
    if (visible.isEmpty() || !context.isWanted(visible)) return;

    Point origin = offsetBy(containerOrigin, object.rect());
    cairo_save(cairo);
    // The new clip is intersected with those of the containers; the restore at the end lifts it
    // again for the siblings.
    clipTo(cairo, rect);
    drawObjectLook(context, object, rect);
    const auto* frame = object.as<TableFrameObject>();
    for (const auto& child : object.children()) {
        if (frame != nullptr && child->is(ObjectClass::record)) {
            drawRowCopies(context, *frame, *child, origin, visible);
        } else {
            drawSubtree(context, *child, origin, visible);
        }
    }
    cairo_restore(cairo);
}

PixelRect frameBoundsOf(const FormInstance& form, int scale) {
    return framePixels({0, 0, form.page().rect().width, form.page().rect().height}, scale);
}

void drawForm(const DrawingContext& context, const FormInstance& form) {
    drawSubtree(context, form.page(), {0, 0}, frameBoundsOf(form, context.scale));
}

}  // namespace host::render

/*
 * Draws two-line shaded edges as two nested rings, the inner one shrunk by the width of the outer.
 * A ring is four filled strips whose two colours make the rect look raised or sunken.
 */
#include "host/render/Edges.h"

#include "host/render/DrawingContext.h"
#include "host/render/Palette.h"
#include "host/runtime/objects/TextView.h"

namespace host::render {

namespace {

// One ring of an edge: the top and left sides in one colour, the bottom and right in another.
void drawRing(cairo_t* cairo, const PixelRect& rect, int thickness, Color topLeft, Color bottomRight) {
    if (rect.isEmpty()) return;
    // The bottom and right strips run the full length and the other two stop short of them, so the
    // top right and bottom left corners take the bottomRight colour.
    fillRect(cairo, {rect.x, rect.bottom() - thickness, rect.width, thickness}, bottomRight);
    fillRect(cairo, {rect.right() - thickness, rect.y, thickness, rect.height}, bottomRight);
    fillRect(cairo, {rect.x, rect.y, rect.width - thickness, thickness}, topLeft);
    fillRect(cairo, {rect.x, rect.y, thickness, rect.height - thickness}, topLeft);
}

PixelRect shrunk(const PixelRect& rect, int by) {
    // Both sides give way: a width of 20 shrunk by 2 starts 2 further in and is 16 wide.
    return {rect.x + by, rect.y + by, rect.width - 2 * by, rect.height - 2 * by};
}

}  // namespace

void drawRaisedEdge(cairo_t* cairo, const PixelRect& rect, int scale) {
    drawRing(cairo, rect, scale, palette::lightEdge, palette::darkEdge);
    drawRing(cairo, shrunk(rect, scale), scale, palette::buttonFace, palette::shadowEdge);
}

void drawSunkenEdge(cairo_t* cairo, const PixelRect& rect, int scale) {
    drawRing(cairo, rect, scale, palette::shadowEdge, palette::lightEdge);
    drawRing(cairo, shrunk(rect, scale), scale, palette::darkEdge, palette::faintEdge);
}

PixelRect insideEdge(const PixelRect& rect, int scale) {
    return shrunk(rect, sunkenEdgeWidth * scale);
}

}  // namespace host::render

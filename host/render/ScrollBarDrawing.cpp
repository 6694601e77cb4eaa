/*
 * Paints a scroll bar from parts laid out in form pixels, each scaled to frame pixels first. The
 * track goes down before the arrows and the thumb, so that the raised parts cover it where they
 * overlap.
 */
#include "host/render/ScrollBarDrawing.h"

#include "host/render/Edges.h"
#include "host/render/Palette.h"

namespace host::render {

namespace {

// The track: light and face pixels in a checkerboard, one form pixel each.
void drawTrack(cairo_t* cairo, const PixelRect& track, int scale) {
    if (track.isEmpty()) return;
    fillRect(cairo, track, palette::buttonFace);
    cairo_save(cairo);
    clipTo(cairo, track);
    setSourceColor(cairo, palette::lightEdge);
    // Every other row starts one form pixel further right: at scale 2 the first row has light
    // squares at offsets 0, 4, 8 and the next at 2, 6, 10. The squares gather in one path and are
    // filled together.
    for (int y = track.y; y < track.bottom(); y += scale)
        for (int x = track.x + ((y - track.y) / scale % 2) * scale; x < track.right(); x += 2 * scale)
            cairo_rectangle(cairo, x, y, scale, scale);
    cairo_fill(cairo);
    cairo_restore(cairo);
}

void drawRaisedButton(cairo_t* cairo, const PixelRect& face, int scale) {
    if (face.isEmpty()) return;
    fillRect(cairo, face, palette::buttonFace);
    drawRaisedEdge(cairo, face, scale);
}

// A solid triangle pointing up or down in the middle of an arrow button: rows of 7, 5, 3 and
// 1 form pixels.
void drawArrow(cairo_t* cairo, const PixelRect& button, int scale, bool pointsUp) {
    drawRaisedButton(cairo, button, scale);
    constexpr int rows = 4;
    // Centring is reckoned in form pixels and scaled last, so the triangle stays on the form's
    // pixel grid: a button 32 wide at scale 2 gives (16 - 7) / 2 = 4, an offset of 8.
    const int left = button.x + (button.width / scale - 7) / 2 * scale;
    const int top = button.y + (button.height / scale - rows) / 2 * scale;
    setSourceColor(cairo, palette::darkEdge);
    for (int row = 0; row < rows; ++row) {
        // Pointing up, the insets run 3, 2, 1, 0 and the rows widen 1, 3, 5, 7; pointing down, the
        // reverse.
        const int inset = pointsUp ? rows - 1 - row : row;
        cairo_rectangle(cairo, left + inset * scale, top + row * scale, (7 - 2 * inset) * scale, scale);
    }
    cairo_fill(cairo);
}

}  // namespace

void drawScrollBar(const DrawingContext& context, const ScrollBar& parts) {
    const int scale = context.scale;
    drawTrack(context.cairo, parts.track.scaledBy(scale), scale);
    drawArrow(context.cairo, parts.upArrow.scaledBy(scale), scale, true);
    drawArrow(context.cairo, parts.downArrow.scaledBy(scale), scale, false);
    drawRaisedButton(context.cairo, parts.thumb.scaledBy(scale), scale);
}

}  // namespace host::render

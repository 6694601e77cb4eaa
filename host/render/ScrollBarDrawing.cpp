#include "host/render/ScrollBarDrawing.h"

#include <cstddef>
#include <cstdint>

#include "host/render/Edges.h"
#include "host/render/Palette.h"

namespace host::render {

namespace {

// The track: light and face pixels in a checkerboard, one form pixel each, from the track's
// corner. Filled with a tile of four of them repeated, in one fill however long the track is.
void drawTrack(cairo_t* cairo, const PixelRect& track, int scale) {
    if (track.isEmpty()) return;
    const int side = 2 * scale;
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side);
    cairo_surface_flush(tile);
    unsigned char* data = cairo_image_surface_get_data(tile);
    const int stride = cairo_image_surface_get_stride(tile);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < side; ++x)
            row[x] = 0xFF000000u | ((x / scale + y / scale) % 2 == 0 ? palette::lightEdge : palette::buttonFace);
    }
    cairo_surface_mark_dirty(tile);
    cairo_pattern_t* checkerboard = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(checkerboard, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(checkerboard, CAIRO_FILTER_NEAREST);
    cairo_matrix_t fromTrack;
    cairo_matrix_init_translate(&fromTrack, -track.x, -track.y);
    cairo_pattern_set_matrix(checkerboard, &fromTrack);
    cairo_set_source(cairo, checkerboard);
    cairo_rectangle(cairo, track.x, track.y, track.width, track.height);
    cairo_fill(cairo);
    cairo_pattern_destroy(checkerboard);
    cairo_surface_destroy(tile);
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

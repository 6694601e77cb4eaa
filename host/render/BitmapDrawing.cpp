// Bitmaps: the picture pixel for pixel from its scroll offset, clipped to the bitmap's frame,
// each picture pixel a square of scale frame pixels (nearest neighbour, so pictures stay crisp).

#include "host/render/ObjectDrawing.h"
#include "host/runtime/objects/BitmapObject.h"
#include "host/runtime/objects/Object.h"

namespace host::render {

void drawBitmap(const DrawingContext& context, const BitmapObject& bitmap, const PixelRect& rect) {
    const Picture& picture = context.standInFor == &bitmap && context.standIn != nullptr ? *context.standIn : bitmap.picture();
    std::span<const std::uint32_t> pixels = picture.pixels();
    if (picture.isEmpty() || pixels.empty()) return;
    int width = picture.width();
    int height = picture.height();
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height) return;

    // Cairo only reads a surface that serves as a source, so the shared pixels are not copied.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels.data()));
    cairo_surface_t* source = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width, height,
                                                                  width * static_cast<int>(sizeof(std::uint32_t)));
    cairo_t* cairo = context.cairo;
    cairo_save(cairo);
    clipTo(cairo, rect);
    cairo_translate(cairo, rect.x, rect.y);
    cairo_scale(cairo, context.scale, context.scale);
    cairo_set_source_surface(cairo, source, -bitmap.scroll().x(), -bitmap.scroll().y());
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_NEAREST);
    cairo_paint(cairo);
    cairo_restore(cairo);
    cairo_surface_destroy(source);
}

}  // namespace host::render

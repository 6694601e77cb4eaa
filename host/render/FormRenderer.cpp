/*
 * Draws a form through a Cairo context that writes straight into the frame's pixels, and encodes a
 * frame, or the part of an area inside it, by pointing Cairo at those same pixels.
 */
#include "host/render/FormRenderer.h"

#include <cairo.h>

#include "host/render/CairoTextMeasure.h"
#include "host/render/FrameSurface.h"
#include "host/render/TreeDrawing.h"

namespace host::render {

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
    // Cairo hands over the PNG in pieces, so each one goes behind the bytes already received.
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Frame renderForm(const FormInstance& form, int scale) {
    PixelRect bounds = frameBoundsOf(form, scale);
    Frame frame = blankFrame(bounds.width, bounds.height);
    if (frame.isEmpty()) return frame;
    FrameSurface surface(frame);
    const CairoTextMeasure measure;
    DrawingContext context;
    context.cairo = surface.cairo();
    context.scale = scale;
    context.form = &form;
    context.measure = &measure;
    context.fonts = &measure;
    drawForm(context, form);
    // Must come before the return, since Cairo may still hold back drawing steps.
    surface.flush();
    return frame;
}

std::vector<std::uint8_t> encodePng(const Frame& frame) {
    return encodePng(frame, frame.bounds());
}

std::vector<std::uint8_t> encodePng(const Frame& frame, const PixelRect& area) {
    PixelRect part = area.intersection(frame.bounds());
    if (part.isEmpty()) return {};
    // Cairo reads the pixels only: the frame is not changed.
    auto* start = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(frame.pixels.data())) +
                  static_cast<std::size_t>(part.y) * frame.stride + static_cast<std::size_t>(part.x) * 4;
    // The surface keeps the whole frame's stride, which skips the rest of each row: with stride
    // 400, a part at x 10, y 2 starts 2 * 400 + 10 * 4 = 840 bytes in.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(start, CAIRO_FORMAT_ARGB32, part.width, part.height, frame.stride);
    std::vector<std::uint8_t> bytes;
    // A failure midway can leave a truncated PNG, so its bytes are dropped.
    if (cairo_surface_write_to_png_stream(surface, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS) bytes.clear();
    cairo_surface_destroy(surface);
    return bytes;
}

}  // namespace host::render

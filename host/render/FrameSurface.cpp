/*
 * Allocates zeroed pixel frames and lets Cairo draw directly into their memory.
 */
#include "host/render/FrameSurface.h"

#include <algorithm>

namespace host::render {

Frame blankFrame(int width, int height) {
    Frame frame;
    frame.width = std::max(0, width);
    frame.height = std::max(0, height);
    // At least one pixel each way is allocated, so even an empty frame has a real buffer and
    // stride.
    frame.stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, std::max(1, frame.width));
    frame.pixels.assign(static_cast<std::size_t>(frame.wordsPerRow()) * std::max(1, frame.height), 0);
    return frame;
}

FrameSurface::FrameSurface(Frame& frame) {
    // Cairo borrows the pixels: the frame must outlive this object and its vector must not be
    // resized meanwhile.
    surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(frame.pixels.data()),
                                                   CAIRO_FORMAT_ARGB32, frame.width, frame.height, frame.stride);
    cairo_ = cairo_create(surface_);
}

FrameSurface::~FrameSurface() {
    cairo_destroy(cairo_);
    cairo_surface_finish(surface_);
    cairo_surface_destroy(surface_);
}

void FrameSurface::flush() {
    cairo_surface_flush(surface_);
}

}  // namespace host::render

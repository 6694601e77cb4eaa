#pragma once
// A Cairo image surface and context drawing straight into a Frame's pixels.

#include <cairo.h>

#include "host/render/Frame.h"

namespace host::render {

// A frame of the given size with every pixel transparent black.
Frame blankFrame(int width, int height);

class FrameSurface {
public:
    explicit FrameSurface(Frame& frame);
    ~FrameSurface();
    FrameSurface(const FrameSurface&) = delete;
    FrameSurface& operator=(const FrameSurface&) = delete;

    cairo_t* cairo() const { return cairo_; }
    // Makes sure every drawing step has reached the frame's pixels.
    void flush();

private:
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cairo_ = nullptr;
};

}  // namespace host::render

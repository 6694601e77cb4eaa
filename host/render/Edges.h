#pragma once
// The raised edge of a push button's face and the sunken edge of an edit region: two lines
// of shading on each side, one form pixel wide each (scale pixels in the frame).

#include <cairo.h>

#include "host/render/PixelGeometry.h"

namespace host::render {

void drawRaisedEdge(cairo_t* cairo, const PixelRect& rect, int scale);
void drawSunkenEdge(cairo_t* cairo, const PixelRect& rect, int scale);
// The part of rect inside a two-line edge.
PixelRect insideEdge(const PixelRect& rect, int scale);

}  // namespace host::render

// Lines: from start to end in their colour and width, through the middles of form pixels so
// that straight lines cover whole pixels.

#include <algorithm>
#include <cmath>

#include "host/render/ObjectDrawing.h"
#include "host/runtime/objects/LineObject.h"
#include "host/runtime/objects/Object.h"

namespace host::render {

namespace {

struct LineEnds {
    double startX, startY, endX, endY;
    double width;  // frame pixels
};

// The line's points are relative to its container, whose origin is added before scaling. A width
// below 1 counts as 1, so a width of 0 gives 2 frame pixels at scale 2.
LineEnds lineEnds(const LineObject& line, Point containerOrigin, int scale) {
    const LineData& data = line.line();
    return {framePixelMiddle(containerOrigin.x() + data.start.x(), scale),
            framePixelMiddle(containerOrigin.y() + data.start.y(), scale),
            framePixelMiddle(containerOrigin.x() + data.end.x(), scale),
            framePixelMiddle(containerOrigin.y() + data.end.y(), scale),
            static_cast<double>(std::max(1, data.width) * scale)};
}

}  // namespace

// Strokes the same ends and width that lineBounds measures, so the two must change together. Save
// and restore keep the line's width and cap from reaching what is drawn next.
void drawLine(const DrawingContext& context, const LineObject& line, Point containerOrigin) {
    LineEnds ends = lineEnds(line, containerOrigin, context.scale);
    cairo_t* cairo = context.cairo;
    cairo_save(cairo);
    setSourceColor(cairo, line.line().color);
    cairo_set_line_width(cairo, ends.width);
    cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cairo, ends.startX, ends.startY);
    cairo_line_to(cairo, ends.endX, ends.endY);
    cairo_stroke(cairo);
    cairo_restore(cairo);
}

// Takes the smaller and larger ends, as a line may run either way, and rounds outwards. From
// (30.5, 20.5) to (10.5, 20.5) with width 1 the reach is 1.5, giving left 9, top 19, right 32,
// bottom 22: 23 wide and 3 high.
PixelRect lineBounds(const LineObject& line, Point containerOrigin, int scale) {
    LineEnds ends = lineEnds(line, containerOrigin, scale);
    double reach = ends.width / 2 + 1;  // the round caps and the anti-aliased rim
    int left = static_cast<int>(std::floor(std::min(ends.startX, ends.endX) - reach));
    int top = static_cast<int>(std::floor(std::min(ends.startY, ends.endY) - reach));
    int right = static_cast<int>(std::ceil(std::max(ends.startX, ends.endX) + reach));
    int bottom = static_cast<int>(std::ceil(std::max(ends.startY, ends.endY) + reach));
    return {left, top, right - left, bottom - top};
}

}  // namespace host::render

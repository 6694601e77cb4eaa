#pragma once
// From twips to the pixels of a frame, for the renderer and for the host's text layout (the
// places of a field's text and its scroll bar). Positions are first brought to whole form
// pixels (15 twips to the pixel) and then multiplied by the scale, so that a frame at scale 2
// is the frame at scale 1 with every pixel doubled, apart from texts, which are drawn at the
// frame's own resolution.

#include <algorithm>
#include <cstdint>

#include "host/api/Geometry.h"

namespace host {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool contains(int px, int py) const { return px >= x && py >= y && px < right() && py < bottom(); }
    bool intersects(const PixelRect& other) const { return !intersection(other).isEmpty(); }
    PixelRect intersection(const PixelRect& other) const {
        int left = std::max(x, other.x);
        int top = std::max(y, other.y);
        int rightEdge = std::min(right(), other.right());
        int bottomEdge = std::min(bottom(), other.bottom());
        if (rightEdge <= left || bottomEdge <= top) return {};
        return {left, top, rightEdge - left, bottomEdge - top};
    }
    // The smallest rectangle holding both; an empty rectangle adds nothing.
    PixelRect united(const PixelRect& other) const {
        if (isEmpty()) return other;
        if (other.isEmpty()) return *this;
        int left = std::min(x, other.x);
        int top = std::min(y, other.y);
        return {left, top, std::max(right(), other.right()) - left, std::max(bottom(), other.bottom()) - top};
    }
    // The same rectangle in a frame at scale.
    PixelRect scaledBy(int scale) const { return {x * scale, y * scale, width * scale, height * scale}; }
    PixelRect shrunkBy(int by) const { return {x + by, y + by, width - 2 * by, height - 2 * by}; }
    bool operator==(const PixelRect&) const = default;
};

// Twips to whole form pixels, rounded to the nearest (halves away from zero).
int formPixelsFromTwips(std::int32_t twips);

// A rectangle on the page, in twips, as frame pixels at scale. Both edges are rounded, so
// neighbouring rectangles meet without a gap.
PixelRect framePixels(const Rect& pageTwips, int scale);
// The middle of the form pixel at a page position in twips, in frame pixels at scale: where
// a line of odd width runs so that it covers whole pixels.
double framePixelMiddle(std::int32_t pageTwips, int scale);

}  // namespace host

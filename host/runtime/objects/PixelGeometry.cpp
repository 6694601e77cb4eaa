/*
 * The conversions all go through one rounding, so edges and line middles agree on the pixel a
 * position falls in.
 */
#include "host/runtime/objects/PixelGeometry.h"

namespace host {

int formPixelsFromTwips(std::int32_t twips) {
    constexpr std::int32_t half = twipsPerPixel / 2;
    // Integer division drops the fraction toward zero, so a negative is rounded as its positive
    // and negated: 7 twips give 0, 8 give 1, -8 give -1.
    return twips >= 0 ? (twips + half) / twipsPerPixel : -((-twips + half) / twipsPerPixel);
}

PixelRect framePixels(const Rect& pageTwips, int scale) {
    int left = formPixelsFromTwips(pageTwips.x);
    int top = formPixelsFromTwips(pageTwips.y);
    // The far edge is rounded, not the width: x 8 and width 8 give edges 1 and 1, a rectangle no
    // pixels wide.
    int right = formPixelsFromTwips(pageTwips.x + pageTwips.width);
    int bottom = formPixelsFromTwips(pageTwips.y + pageTwips.height);
    return {left * scale, top * scale, (right - left) * scale, (bottom - top) * scale};
}

double framePixelMiddle(std::int32_t pageTwips, int scale) {
    return (formPixelsFromTwips(pageTwips) + 0.5) * scale;
}

}  // namespace host

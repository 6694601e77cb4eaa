/*
 * Maps any colour to the closest of the sixteen palette colours by trying each in turn.
 */
#include "forms/pictures/Palette.h"

namespace pictures {

namespace {

int channel(Color colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

int distance(Color a, Color b) {
    int sum = 0;
    for (int shift : {16, 8, 0}) {
        const int difference = channel(a, shift) - channel(b, shift);
        sum += difference * difference;
    }
    return sum;
}

}  // namespace

Color nearestPaletteColor(Color colour) {
    // On a tie the earlier palette entry stays: 0x404040 is 3 * 64 * 64 = 12288 from both black
    // and gray, and becomes black.
    Color nearest = palette.front();
    for (Color candidate : palette)
        if (distance(colour, candidate) < distance(colour, nearest)) nearest = candidate;
    return nearest;
}

}  // namespace pictures

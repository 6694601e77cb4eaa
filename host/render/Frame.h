#pragma once
// A drawn picture of a form: premultiplied ARGB pixels as Cairo's ARGB32 format stores them
// (one 32-bit word per pixel, alpha in the top byte), row by row.

#include <cstdint>
#include <vector>

#include "host/render/PixelGeometry.h"

namespace host::render {

struct Frame {
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes from one row to the next
    std::vector<std::uint32_t> pixels;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    std::uint32_t pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * wordsPerRow() + x]; }
    int wordsPerRow() const { return stride / 4; }
    PixelRect bounds() const { return {0, 0, width, height}; }
};

// The colour of a pixel without its alpha: 0xRRGGBB (the pixels of a form are opaque).
constexpr std::uint32_t rgbOf(std::uint32_t argb) { return argb & 0xFFFFFFu; }

}  // namespace host::render

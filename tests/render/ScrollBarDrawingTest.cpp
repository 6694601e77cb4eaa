// A memo's scroll bar: its track is a checkerboard of light and face pixels, one form pixel
// each, counted from the track's corner, at every scale and whatever its length (a track of an
// odd length ends in part of a square).

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <string>

#include "host/render/Palette.h"
#include "host/render/ScrollBarDrawing.h"

namespace host::render {
namespace {

TEST(ScrollBarDrawing, TheTrackIsACheckerboardFromItsCorner) {
    struct Case {
        const char* what;
        PixelRect track;  // form pixels
        int scale;
    };
    const Case cases[] = {
        {"even, at scale 1", {2, 16, 16, 40}, 1},
        {"odd and off the origin, at scale 1", {3, 17, 15, 41}, 1},
        {"odd and off the origin, at scale 2", {3, 17, 15, 41}, 2},
    };
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.what);
        const int scale = sample.scale;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40 * scale, 80 * scale);
        cairo_t* cairo = cairo_create(surface);
        ScrollBar parts;
        parts.track = sample.track;
        parts.bar = sample.track;
        DrawingContext context;
        context.cairo = cairo;
        context.scale = scale;
        drawScrollBar(context, parts);
        cairo_destroy(cairo);
        cairo_surface_flush(surface);

        const PixelRect track = sample.track.scaledBy(scale);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        int wrong = 0;
        for (int y = track.y; y < track.bottom(); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = track.x; x < track.right(); ++x) {
                const bool light = ((x - track.x) / scale + (y - track.y) / scale) % 2 == 0;
                const std::uint32_t expected = 0xFF000000u | (light ? palette::lightEdge : palette::buttonFace);
                wrong += row[x] == expected ? 0 : 1;
            }
        }
        // Nothing beside the track: the fill stays inside it.
        const auto* above = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(track.y - 1) * stride);
        const auto* below = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(track.bottom()) * stride);
        for (int x = track.x - 1; x <= track.right(); ++x) wrong += (above[x] == 0 && below[x] == 0) ? 0 : 1;
        cairo_surface_destroy(surface);
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace host::render

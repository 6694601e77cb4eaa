// A text drawn again in a thin strip (a row of a note, an area an object above it changed)
// shows there exactly what it shows drawn whole: every line whose glyphs reach into the strip
// is drawn, descenders of the line above and the tall glyphs of fallback fonts too.

#include <gtest/gtest.h>

#include <cairo.h>

#include <string>

#include "host/render/CairoTextMeasure.h"
#include "host/render/DrawingContext.h"
#include "host/render/FrameSurface.h"
#include "host/render/TextBlock.h"

namespace host::render {
namespace {

struct Case {
    const char* what;
    std::string text;  // lines parted by line breaks
};

Frame drawn(const CairoTextMeasure& fonts, const Case& sample, int scale, const PixelRect& area,
            std::optional<PixelRect> strip) {
    Frame frame = blankFrame(area.right() + 4, area.bottom() + 4);
    FrameSurface surface(frame);
    DrawingContext context;
    context.cairo = surface.cairo();
    context.scale = scale;
    context.measure = &fonts;
    context.fonts = &fonts;
    fillRect(context.cairo, frame.bounds(), 0xFFFFFFu);
    if (strip) clipTo(context.cairo, *strip);
    TextInArea text;
    text.text = sample.text;
    text.font = Font{"Liberation Sans", 8, Black, false};
    drawTextInArea(context, area, text);
    surface.flush();
    return frame;
}

TEST(TextInAClipTest, AStripOfATextShowsWhatTheWholeTextShowsThere) {
    const Case cases[] = {
        {"descenders above lines of capitals", "gjpqy gjpqy gjpqy\rTHE TOP OF CAPITALS\rgjpqy |[]{}\r(Bdfhklt)"},
        {"fallback glyphs between Latin lines",
         "Latin above\r\xE0\xA4\xB6\xE0\xA5\x81\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB0\xE0\xA4\xBF\xE0\xA4\xAF\xE0\xA4\xBE "
         "\xE0\xB8\x97\xE0\xB8\xB5\xE0\xB9\x88\xE0\xB8\x99\xE0\xB8\xB5\xE0\xB9\x88\rLatin below\r\xF0\x9F\x98\x80\xF0\x9F\x8E\x89 "
         "\xE4\xB8\xAD\xE6\x96\x87\rthe last line"},
    };
    const CairoTextMeasure fonts;
    for (const Case& sample : cases) {
        for (int scale : {1, 2}) {
            SCOPED_TRACE(std::string(sample.what) + " at scale " + std::to_string(scale));
            const PixelRect area{4 * scale, 3 * scale, 200 * scale, 60 * scale};
            const Frame whole = drawn(fonts, sample, scale, area, std::nullopt);
            // Strips as thin as one pixel row and as a row of a note is drawn again in.
            for (int height : {scale, 6 * scale}) {
                int unlike = 0;
                for (int y = area.y; y + height <= area.bottom(); y += height) {
                    const PixelRect strip{area.x, y, area.width, height};
                    const Frame part = drawn(fonts, sample, scale, area, strip);
                    for (int row = y; row < y + height; ++row)
                        for (int x = area.x; x < area.right(); ++x) unlike += part.pixel(x, row) != whole.pixel(x, row) ? 1 : 0;
                }
                EXPECT_EQ(unlike, 0) << "pixels of strips " << height << " high that differ from the whole text's";
            }
        }
    }
}

}  // namespace
}  // namespace host::render

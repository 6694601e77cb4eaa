// A line kept for drawing draws exactly the pixels of its Pango layout: a line of plain ASCII
// characters is drawn from its shaped glyphs in runs of one colour, every other line from its
// layout, and both must show the same, in every colour, font and scale and at a place between
// pixels.

#include <gtest/gtest.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/render/CairoTextMeasure.h"

namespace host::render {
namespace {

using ColourRun = CairoTextMeasure::ColourRun;

constexpr int width = 420;
constexpr int height = 40;

struct Case {
    const char* what;
    std::string text;
    Font font;
    std::vector<ColourRun> colours;  // none: the whole line black
};

std::vector<ColourRun> coloursOf(const Case& sample) {
    if (!sample.colours.empty()) return sample.colours;
    return {{0, sample.text.size(), 0x000000u}};
}

// A surface of the test's size, transparent, its matrix at the line's origin between pixels.
struct Surface {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cairo = cairo_create(surface);

    Surface(int scale) {
        cairo_translate(cairo, 3.37, 9.0 * scale);
        cairo_scale(cairo, scale, scale);
    }
    ~Surface() {
        cairo_destroy(cairo);
        cairo_surface_destroy(surface);
    }
    std::vector<std::uint32_t> pixels() {
        cairo_surface_flush(surface);
        const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
        return {data, data + static_cast<std::size_t>(cairo_image_surface_get_stride(surface) / 4) * height};
    }
};

// The line as its layout draws it, coloured by attributes.
std::vector<std::uint32_t> drawnByItsLayout(const CairoTextMeasure& measure, const Case& sample, int scale) {
    Surface surface(scale);
    PangoAttrList* attributes = pango_attr_list_new();
    for (const ColourRun& run : coloursOf(sample)) {
        auto sixteen = [](std::uint32_t channel) { return static_cast<guint16>(channel * 0x101); };
        PangoAttribute* colour = pango_attr_foreground_new(sixteen(run.colour >> 16 & 0xFF), sixteen(run.colour >> 8 & 0xFF),
                                                           sixteen(run.colour & 0xFF));
        colour->start_index = static_cast<guint>(run.begin);
        colour->end_index = static_cast<guint>(run.end);
        pango_attr_list_insert(attributes, colour);
    }
    PangoLayout* layout = measure.lineLayout(sample.font, scale, sample.text, false, attributes);
    pango_attr_list_unref(attributes);
    cairo_move_to(surface.cairo, 0, 0);
    pango_cairo_show_layout_line(surface.cairo, pango_layout_get_line_readonly(layout, 0));
    g_object_unref(layout);
    return surface.pixels();
}

std::vector<std::uint32_t> drawnAsKept(const CairoTextMeasure& measure, const Case& sample, int scale) {
    Surface surface(scale);
    const std::vector<ColourRun> colours = coloursOf(sample);
    CairoTextMeasure::show(surface.cairo, measure.drawnLine(sample.font, scale, sample.text, false, colours));
    return surface.pixels();
}

TEST(DrawnLineTest, AKeptLineShowsThePixelsOfItsLayout) {
    const Font sans{"Liberation Sans", 8, Black, false};
    const Font bold{"Liberation Sans", 10, Black, true};
    const Font mono{"Liberation Mono", 9, Black, false};
    const std::string plain = "Every look of a button is a picture, drawn at its place (1-2-3)!";
    const Case cases[] = {
        {"a plain line in black", plain, sans, {}},
        {"a line in three colours, changing inside words", plain, sans,
         {{0, 9, 0x000000u}, {9, 30, 0xC02020u}, {30, plain.size(), 0x2050A0u}}},
        {"selected characters in the middle of a line", plain, sans,
         {{0, 14, 0x000000u}, {14, 21, 0xFFFFFFu}, {21, plain.size(), 0x000000u}}},
        {"a bold font", plain, bold, {}},
        {"a monospaced font", "01/02/2027  Mo Tu We Th Fr Sa Su", mono, {}},
        {"blanks before and after the words", "   two words   ", sans, {}},
        {"every printable character", std::string(" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ") +
                                          "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~", sans, {}},
        {"a character beyond ASCII, drawn by its layout", "caf\xC3\xA9 and \xE4\xB8\xAD", sans, {}},
    };
    const CairoTextMeasure measure;
    for (const Case& sample : cases) {
        for (int scale : {1, 2}) {
            SCOPED_TRACE(std::string(sample.what) + " at scale " + std::to_string(scale));
            const std::vector<std::uint32_t> expected = drawnByItsLayout(measure, sample, scale);
            ASSERT_NE(std::count(expected.begin(), expected.end(), 0u), static_cast<std::ptrdiff_t>(expected.size()))
                << "the layout drew nothing";
            const std::vector<std::uint32_t> drawn = drawnAsKept(measure, sample, scale);
            std::size_t unlike = 0;
            for (std::size_t index = 0; index < expected.size(); ++index) unlike += drawn[index] != expected[index] ? 1 : 0;
            EXPECT_EQ(unlike, 0u) << "pixels that differ from the layout's";
            // Drawn again from what the measure keeps: the same again.
            EXPECT_EQ(drawnAsKept(measure, sample, scale), drawn);
        }
    }
}

}  // namespace
}  // namespace host::render

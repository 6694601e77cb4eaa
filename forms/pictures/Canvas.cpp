/*
 * Wraps one Cairo image surface and its drawing context, which the constructor creates and the
 * destructor releases. The whole-pixel shapes come down to fill, while strokes, polygons and discs
 * build a Cairo path and then paint it. Work on single pixels bypasses Cairo through row, and code
 * that writes that way must mark the surface dirty afterwards so that Cairo takes up the change.
 * Colours stay as drawn until writePng reduces them to the palette.
 */
#include "forms/pictures/Canvas.h"

#include <cmath>
#include <string>

namespace pictures {

Canvas::Canvas(int width, int height, Color background)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
      context_(cairo_create(surface_)) {
    // This setting governs shapes only; text follows the font options, so antialiasing has to be
    // turned off there as well.
    cairo_set_antialias(context_, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_set_font_options(context_, options);
    // The context keeps its own copy of the options, so they can be released here.
    cairo_font_options_destroy(options);
    fill(0, 0, width, height, background);
}

std::unique_ptr<Canvas> Canvas::fromPngFile(const std::filesystem::path& file, Color background) {
    // On failure Cairo returns a surface in an error state, not null, so the status is tested and
    // the surface is still destroyed.
    cairo_surface_t* png = cairo_image_surface_create_from_png(file.string().c_str());
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(png);
        return nullptr;
    }
    auto canvas = std::make_unique<Canvas>(cairo_image_surface_get_width(png), cairo_image_surface_get_height(png),
                                           background);
    // The context takes its own reference to png, which keeps the pixels alive as its source after
    // the destroy below.
    cairo_set_source_surface(canvas->context_, png, 0, 0);
    cairo_paint(canvas->context_);
    cairo_surface_destroy(png);
    return canvas;
}

Canvas::~Canvas() {
    cairo_destroy(context_);
    cairo_surface_destroy(surface_);
}

void Canvas::setColour(Color colour) {
    cairo_set_source_rgb(context_, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                         (colour & 0xFF) / 255.0);
}

void Canvas::fill(int x, int y, int width, int height, Color colour) {
    setColour(colour);
    cairo_rectangle(context_, x, y, width, height);
    cairo_fill(context_);
}

void Canvas::horizontal(int x1, int x2, int y, Color colour) {
    if (x2 < x1) std::swap(x1, x2);
    // Both ends are included, hence the 1: from 42 to 54 is 13 pixels. Ends given in reverse order
    // are swapped first, or the width would be wrong.
    fill(x1, y, x2 - x1 + 1, 1, colour);
}

void Canvas::vertical(int x, int y1, int y2, Color colour) {
    if (y2 < y1) std::swap(y1, y2);
    fill(x, y1, 1, y2 - y1 + 1, colour);
}

void Canvas::dottedRectangle(int x, int y, int width, int height, Color colour) {
    const int right = x + width - 1, bottom = y + height - 1;
    for (int px = x; px <= right; ++px) {
        // Dots are counted from the top left corner, so opposite sides match. With an even width
        // the top row stops one pixel short of the right corner, and the second loop sets that
        // pixel.
        if ((px - x) % 2 == 0) {
            point(px, y, colour);
            point(px, bottom, colour);
        }
    }
    for (int py = y; py <= bottom; ++py) {
        if ((py - y) % 2 == 0) {
            point(x, py, colour);
            point(right, py, colour);
        }
    }
}

void Canvas::stroke(const std::vector<PointF>& path, double lineWidth, Color colour) {
    if (path.empty()) return;
    cairo_move_to(context_, path.front().x, path.front().y);
    for (std::size_t n = 1; n < path.size(); ++n) cairo_line_to(context_, path[n].x, path[n].y);
    setColour(colour);
    cairo_set_line_width(context_, lineWidth);
    // A square cap carries the line half its width past each end, 1.5 pixels for a width of 3.
    cairo_set_line_cap(context_, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(context_, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(context_);
}

void Canvas::polygon(const std::vector<PointF>& corners, Color fillColour, Color outline) {
    if (corners.empty()) return;
    cairo_move_to(context_, corners.front().x, corners.front().y);
    for (std::size_t n = 1; n < corners.size(); ++n) cairo_line_to(context_, corners[n].x, corners[n].y);
    cairo_close_path(context_);
    setColour(fillColour);
    // The path is kept for the outline, which is painted second so that it lies over the edge of
    // the fill. The stroke then clears the path.
    cairo_fill_preserve(context_);
    setColour(outline);
    cairo_set_line_width(context_, 1);
    cairo_stroke(context_);
}

void Canvas::disc(PointF centre, double radius, Color fillColour, Color outline) {
    cairo_arc(context_, centre.x, centre.y, radius, 0, 2 * M_PI);
    setColour(fillColour);
    cairo_fill_preserve(context_);
    setColour(outline);
    cairo_set_line_width(context_, 1);
    cairo_stroke(context_);
}

void Canvas::selectFont(double size, bool bold) {
    cairo_select_font_face(context_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(context_, size);
}

double Canvas::textWidth(std::string_view words, double size, bool bold) {
    // Cairo needs a terminated string, which a string_view does not promise.
    const std::string text(words);
    selectFont(size, bold);
    cairo_text_extents_t extents;
    cairo_text_extents(context_, text.c_str(), &extents);
    return extents.x_advance;
}

void Canvas::text(std::string_view words, double centreX, double baselineY, double size, bool bold, Color colour) {
    const std::string text(words);
    selectFont(size, bold);
    cairo_text_extents_t extents;
    cairo_text_extents(context_, text.c_str(), &extents);
    // The left edge is rounded to a whole pixel: centre 31.5 with an advance of 14 gives 24.5, so
    // the text starts at 25.
    cairo_move_to(context_, std::round(centreX - extents.x_advance / 2), baselineY);
    setColour(colour);
    cairo_show_text(context_, text.c_str());
}

// The flush completes pending drawing before the pixels are touched. The stride counts bytes and
// may exceed four times the width, so the offset is added before the cast. y is not checked and
// must lie between 0 and height_ - 1.
std::uint32_t* Canvas::row(int y) {
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_));
}

// The top byte of a pixel is unused in this format and is masked off.
Color Canvas::pixel(int x, int y) { return row(y)[x] & 0xFFFFFF; }

void Canvas::mirror() {
    for (int y = 0; y < height_; ++y) {
        std::uint32_t* pixels = row(y);
        // Going only halfway matters, as a full pass would swap everything back. An odd width
        // leaves the middle column in place.
        for (int x = 0; x < width_ / 2; ++x) std::swap(pixels[x], pixels[width_ - 1 - x]);
    }
    cairo_surface_mark_dirty(surface_);
}

// A canvas has no transparency, so the other's background covers what lies here too. Whatever
// falls outside this canvas is cut off.
void Canvas::paste(Canvas& other, int x, int y) {
    cairo_surface_flush(other.surface_);
    cairo_set_source_surface(context_, other.surface_, x, y);
    cairo_paint(context_);
}

bool Canvas::writePng(const std::filesystem::path& file) {
    // This changes the canvas itself, and the palette colours remain even when the file cannot be
    // written.
    for (int y = 0; y < height_; ++y) {
        std::uint32_t* pixels = row(y);
        for (int x = 0; x < width_; ++x) pixels[x] = 0xFF000000u | nearestPaletteColor(pixels[x] & 0xFFFFFF);
    }
    cairo_surface_mark_dirty(surface_);
    return cairo_surface_write_to_png(surface_, file.string().c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace pictures

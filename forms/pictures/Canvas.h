#pragma once
// A picture being drawn: a Cairo image surface without antialiasing, so that every edge falls
// on whole pixels, and with helpers in pixel coordinates for the shapes the pictures are made
// of. Before it is written, every pixel is brought onto the sixteen-colour palette.

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/pictures/Palette.h"

namespace pictures {

struct PointF {
    double x;
    double y;
};

class Canvas {
public:
    Canvas(int width, int height, Color background);
    // The picture of a PNG file laid over background (its transparent parts show it); nothing
    // when the file is no readable PNG.
    static std::unique_ptr<Canvas> fromPngFile(const std::filesystem::path& file, Color background);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // Whole-pixel shapes: x and y are the top left pixel, the shape covers width x height pixels.
    void fill(int x, int y, int width, int height, Color colour);
    void point(int x, int y, Color colour) { fill(x, y, 1, 1, colour); }
    void horizontal(int x1, int x2, int y, Color colour);  // x1 to x2 inclusive
    void vertical(int x, int y1, int y2, Color colour);    // y1 to y2 inclusive
    // Every other pixel along the border of the rectangle: the focus mark.
    void dottedRectangle(int x, int y, int width, int height, Color colour);

    // Drawn shapes, in Cairo's coordinates (pixel edges at whole numbers).
    void stroke(const std::vector<PointF>& path, double lineWidth, Color colour);
    void polygon(const std::vector<PointF>& corners, Color fillColour, Color outline);
    void disc(PointF centre, double radius, Color fillColour, Color outline);
    // Text centred on centreX with its baseline at baselineY, size in pixels.
    void text(std::string_view words, double centreX, double baselineY, double size, bool bold, Color colour);
    // How far text drawn so moves along (its advance), in pixels.
    double textWidth(std::string_view words, double size, bool bold);

    // The colour of a pixel as it stands (0xRRGGBB).
    Color pixel(int x, int y);
    // Mirrors the picture left to right.
    void mirror();
    // Copies another canvas into this one with its top left corner at x, y.
    void paste(Canvas& other, int x, int y);

    // Brings every pixel onto the palette and writes the PNG file; false when it cannot.
    bool writePng(const std::filesystem::path& file);

private:
    void setColour(Color colour);
    void selectFont(double size, bool bold);
    std::uint32_t* row(int y);

    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* context_;
};

}  // namespace pictures

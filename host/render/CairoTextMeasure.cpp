#include "host/render/CairoTextMeasure.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "host/api/Geometry.h"
#include "host/render/TextBlock.h"

namespace host::render {

namespace {

constexpr double twipsPerPoint = 20.0;
// Advances kept before the store starts anew; a person's texts use far fewer characters.
constexpr std::size_t advancesKept = 20'000;

// A font's name in the stores: family, size and weight.
std::string fontKey(const Font& font) {
    return font.family + '\x1F' + std::to_string(font.size) + (font.bold ? "b" : "") + '\x1F';
}

}  // namespace

void selectFont(cairo_t* cairo, const Font& font, int scale) {
    cairo_select_font_face(cairo, font.family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                           font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    double points = font.size > 0 ? font.size : 8;
    cairo_set_font_size(cairo, points * twipsPerPoint / twipsPerPixel * scale);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    // Advances in proportion to the size: the layout holds at every scale.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cairo, options);
    cairo_font_options_destroy(options);
}

CairoTextMeasure::CairoTextMeasure()
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)), cairo_(cairo_create(surface_)) {}

CairoTextMeasure::~CairoTextMeasure() {
    cairo_destroy(cairo_);
    cairo_surface_destroy(surface_);
}

void CairoTextMeasure::select(const Font& font) const {
    std::string key = fontKey(font);
    if (key == selectedFont_) return;
    selectFont(cairo_, font, 1);
    selectedFont_ = std::move(key);
}

double CairoTextMeasure::advance(const Font& font, std::string_view text) const {
    if (text.empty()) return 0;
    std::string key = fontKey(font);
    key.append(text);
    if (auto known = advances_.find(key); known != advances_.end()) return known->second;
    select(font);
    const std::string utf8(text);
    cairo_text_extents_t extents;
    cairo_text_extents(cairo_, utf8.c_str(), &extents);
    if (advances_.size() >= advancesKept) advances_.clear();
    advances_.emplace(std::move(key), extents.x_advance);
    return extents.x_advance;
}

FontMetrics CairoTextMeasure::metrics(const Font& font) const {
    std::string key = fontKey(font);
    if (auto known = metrics_.find(key); known != metrics_.end()) return known->second;
    select(font);
    cairo_font_extents_t extents;
    cairo_font_extents(cairo_, &extents);
    const FontMetrics measured{static_cast<int>(std::lround(extents.ascent)),
                               std::max(1, static_cast<int>(std::lround(extents.height)))};
    metrics_.emplace(std::move(key), measured);
    return measured;
}

}  // namespace host::render

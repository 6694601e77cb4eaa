/*
 * Measures fonts and texts on a private one-pixel Cairo surface and remembers the results for each
 * font. Both queries go through known(), which finds or adds the font's entry and leaves that font
 * selected in Cairo, so an advance not yet stored can be measured at once. The stores and the
 * Cairo selection change inside const methods, so calls on one object must not overlap.
 */
#include "host/render/CairoTextMeasure.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "host/api/Geometry.h"
#include "host/render/TextBlock.h"

namespace host::render {

namespace {

// Advances kept before the store starts anew; a person's texts use far fewer characters.
constexpr std::size_t advancesKept = 20'000;

}  // namespace

CairoTextMeasure::CairoTextMeasure()
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)), cairo_(cairo_create(surface_)) {}

CairoTextMeasure::~CairoTextMeasure() {
    cairo_destroy(cairo_);
    cairo_surface_destroy(surface_);
}

CairoTextMeasure::KnownFont& CairoTextMeasure::known(const Font& font) const {
    auto same = [&](const KnownFont& entry) {
        return entry.font.size == font.size && entry.font.bold == font.bold && entry.font.family == font.family;
    };
    auto found = std::find_if(fonts_.begin(), fonts_.end(), same);
    if (found == fonts_.end()) {
        selectFont(cairo_, font, 1);
        cairo_font_extents_t extents;
        cairo_font_extents(cairo_, &extents);
        KnownFont entry;
        entry.font = font;
        // A height that rounds to 0 is raised to 1, so the line pitch is at least one pixel.
        entry.metrics = {static_cast<int>(std::lround(extents.ascent)), std::max(1, static_cast<int>(std::lround(extents.height)))};
        fonts_.push_back(std::move(entry));
        selected_ = nullptr;  // the vector may have moved its entries
        found = fonts_.end() - 1;
    }
    if (selected_ != &*found) {
        selectFont(cairo_, font, 1);
        selected_ = &*found;
    }
    return *found;
}

double CairoTextMeasure::advance(const Font& font, std::string_view text) const {
    if (text.empty()) return 0;
    KnownFont& entry = known(font);
    // The copy is both the key and the null-terminated string Cairo needs, which a string_view
    // does not promise.
    std::string key(text);
    if (auto measured = entry.advances.find(key); measured != entry.advances.end()) return measured->second;
    cairo_text_extents_t extents;
    cairo_text_extents(cairo_, key.c_str(), &extents);
    // Only this font's advances are dropped: the 20,001st distinct text empties the map and is
    // then its single entry.
    if (entry.advances.size() >= advancesKept) entry.advances.clear();
    entry.advances.emplace(std::move(key), extents.x_advance);
    return extents.x_advance;
}

FontMetrics CairoTextMeasure::metrics(const Font& font) const { return known(font).metrics; }

}  // namespace host::render

#pragma once
// The fonts as the renderer draws them, measured for the host's text layout.
//
// Glyphs are drawn and measured by their unhinted advances, so that a text is as wide at
// scale 2 as twice its width at scale 1 and a layout made once holds at every scale; the
// line layout (first baseline and line pitch) is taken from the font at scale 1 in whole
// pixels. A measure keeps the advances it has measured; it serves one thread.

#include <string>
#include <unordered_map>
#include <vector>

#include "host/runtime/TextMeasure.h"

// Cairo's own types, named without its header, which the users of a measure need not see.
using cairo_t = struct _cairo;
using cairo_surface_t = struct _cairo_surface;

namespace host::render {

class CairoTextMeasure final : public TextMeasure {
public:
    CairoTextMeasure();
    ~CairoTextMeasure() override;
    CairoTextMeasure(const CairoTextMeasure&) = delete;
    CairoTextMeasure& operator=(const CairoTextMeasure&) = delete;

    double advance(const Font& font, std::string_view text) const override;
    FontMetrics metrics(const Font& font) const override;

private:
    // What is known of one font: its line layout and the advances measured in it, by text.
    struct KnownFont {
        Font font;
        FontMetrics metrics;
        std::unordered_map<std::string, double> advances;
    };
    // The font's entry, measured on first use; the font is then selected in Cairo.
    KnownFont& known(const Font& font) const;

    cairo_surface_t* surface_;
    cairo_t* cairo_;
    mutable std::vector<KnownFont> fonts_;  // a form uses few fonts
    mutable const KnownFont* selected_ = nullptr;
};

}  // namespace host::render

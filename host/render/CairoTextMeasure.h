#pragma once
// The fonts as the renderer draws them, measured for the host's text layout: text shaped by
// Pango (HarfBuzz) in the form's font, each character the font lacks taken from a font that
// has it (fontconfig's fallback: the CJK, emoji, Arabic, Devanagari and Thai fonts the setup
// script installs), drawn through Cairo.
//
// Glyphs are drawn and measured by their unhinted advances and unrounded positions, so that a
// text is as wide at scale 2 as twice its width at scale 1 and a layout made once holds at
// every scale; kerning and optional ligatures are left out, so that a text is as wide as its
// characters and a Latin text stands where it stood before. Shaping that a script needs
// (Arabic letters joined, Indic conjuncts, Thai marks) is kept. The line layout (first
// baseline and line pitch) is taken from the form's font at scale 1 in whole pixels.
//
// A measure keeps what it has measured (per font, each paragraph's advances); it serves one
// thread.

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/runtime/text/TextMeasure.h"

// Pango's own types, named without its header, which the users of a measure need not see.
using PangoFontMap = struct _PangoFontMap;
using PangoContext = struct _PangoContext;
using PangoLayout = struct _PangoLayout;
using PangoAttrList = struct _PangoAttrList;
using PangoFontDescription = struct _PangoFontDescription;
using cairo_t = struct _cairo;

namespace host::render {

class CairoTextMeasure final : public TextMeasure {
public:
    CairoTextMeasure();
    ~CairoTextMeasure() override;
    CairoTextMeasure(const CairoTextMeasure&) = delete;
    CairoTextMeasure& operator=(const CairoTextMeasure&) = delete;

    double advance(const Font& font, std::string_view text) const override;
    FontMetrics metrics(const Font& font) const override;
    std::vector<double> characterAdvances(const Font& font, std::string_view paragraph,
                                          std::span<const std::size_t> starts) const override;
    std::optional<LineShape> shapeLine(const Font& font, std::string_view line, std::span<const std::size_t> starts,
                                       bool rightToLeft) const override;

    // One line of text (valid UTF-8, no line break) laid out as it is measured, in a paragraph
    // of the given direction, with attributes of the caller's (colours) besides; the caller
    // unrefs it. Its units are form pixels; for scale its glyphs are made for a frame of
    // that many pixels to the form pixel, to be drawn with Cairo's matrix scaled so.
    PangoLayout* lineLayout(const Font& font, int scale, std::string_view line, bool rightToLeft,
                            PangoAttrList* attributes = nullptr) const;

    // A line shaped for drawing as lineLayout lays it out, its characters coloured by runs
    // (byte offsets into the line, a colour 0xRRGGBB each), kept for the frames that draw it
    // again: a caret moved or a row drawn again shapes nothing anew. The measure keeps the
    // line; it holds until the next call.
    struct ColourRun {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::uint32_t colour = 0;
    };
    class DrawnLine;
    const DrawnLine& drawnLine(const Font& font, int scale, std::string_view line, bool rightToLeft,
                               std::span<const ColourRun> colours) const;
    // Draws a line so kept with the left end of its baseline at the origin of Cairo's matrix
    // (scaled, as for lineLayout, by the scale it was shaped for).
    static void show(cairo_t* cairo, const DrawnLine& line);

private:
    // What is known of one font: its description, its line layout and the advances measured
    // in it, by paragraph.
    struct KnownFont {
        Font font;
        PangoFontDescription* description = nullptr;
        FontMetrics metrics;
        std::unordered_map<std::string, std::vector<double>> advances;
        std::size_t charactersKept = 0;
    };
    KnownFont& known(const Font& font) const;
    std::vector<double> advancesByPiece(const Font& font, std::string_view paragraph,
                                        std::span<const std::size_t> starts) const;
    // The advances of a piece, as kept: they hold until the next piece is measured.
    const std::vector<double>& shapedAdvances(const Font& font, std::string_view paragraph,
                                              std::span<const std::size_t> starts) const;

    // The lines drawn lately, by font, scale, direction, colours and text; started anew when
    // full (a frame draws some tens of lines).
    static constexpr std::size_t drawnLinesKept = 512;
    mutable std::unordered_map<std::string, std::unique_ptr<DrawnLine>> drawnLines_;

    // The context of a direction and scale (1 or 2), the font map made at the first text
    // measured or drawn: making it starts fontconfig, which reads its configuration and maps
    // its caches, and a session that measures no text pays for none of that.
    PangoContext* context(bool rightToLeft, int scale) const;
    mutable PangoFontMap* fontMap_ = nullptr;
    // By direction (left to right, right to left) and scale (1, 2).
    mutable PangoContext* contexts_[2][2] = {};
    mutable std::deque<KnownFont> fonts_;  // a form uses few fonts; entries stay where they are
};

}  // namespace host::render

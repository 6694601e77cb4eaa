#pragma once
// How wide a text is in a font: the one question the host's text layout asks of the fonts.
//
// Sizes are in form pixels (15 twips to the pixel), the frame at scale 1. The advance of a
// text must be the sum of the advances of its characters (no kerning across characters) and
// must grow in proportion to the scale, so that a layout made once at scale 1 holds, its
// positions multiplied, at scale 2: the renderer draws its glyphs by unhinted advances.
//
// The renderer measures with the fonts it draws with (render/CairoTextMeasure.h); a host
// without a renderer lays text out with evenTextMeasure, which gives every character the
// same advance and so keeps tests of cursor movement free of font files.

#include <memory>
#include <string_view>

#include "host/runtime/Object.h"

namespace host {

struct FontMetrics {
    int ascent = 0;  // whole form pixels from the top of a line to its baseline
    int pitch = 1;   // whole form pixels from one line to the next
};

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // The advance of text laid on one line; text is valid UTF-8 holding no line break.
    virtual double advance(const Font& font, std::string_view text) const = 0;
    virtual FontMetrics metrics(const Font& font) const = 0;
};

// Every character (grapheme cluster) half an em wide; lines 1.25 em apart.
std::shared_ptr<const TextMeasure> evenTextMeasure();

}  // namespace host

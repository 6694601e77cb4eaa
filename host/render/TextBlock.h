#pragma once
// Drawing a text: its lines ("\r" breaks a line) in its font, each character in the colour of
// its run, the selection on the selection colour and the text cursor. Glyphs are drawn at the
// frame's resolution, so a text at scale 2 is as sharp as at scale 1; the line layout (first
// baseline and line pitch) is taken from the font at scale 1 and multiplied, so that texts
// stand in the same place at every scale.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "host/render/DrawingContext.h"
#include "host/runtime/Object.h"

namespace host::render {

struct TextBlock {
    std::string_view text;
    const std::vector<ColorRun>* colorRuns = nullptr;  // none: every character in the font colour
    Font font;
    TextAlignment alignment = TextAlignment::left;
    bool centredVertically = false;
    // Lines wider than the area break at their last blank that fits, as a text object wraps
    // its words in its frame; only where the area has room for more than one line, so that a
    // one-line label stays one line however long it is.
    bool wrapsWords = false;
    std::int32_t firstLine = 0;          // lines above it are scrolled out of sight
    std::optional<Color> colorOverride;  // every character in this colour (a highlighted row)
    // The selection [begin, end) to show, and the cursor to show, as character positions.
    std::size_t selectionBegin = 0;
    std::size_t selectionEnd = 0;
    std::optional<std::size_t> cursor;
};

// The text as its object holds it: its runs, font and alignment; no selection or cursor.
TextBlock textBlockOf(const Object& object);

void drawTextBlock(const DrawingContext& context, const PixelRect& area, const TextBlock& block);

// Chooses the font in Cairo at the frame's size for scale (points at 20 twips to the point).
void selectFont(cairo_t* cairo, const Font& font, int scale);

// Text as Cairo wants it: valid UTF-8. Bytes that are no UTF-8 are read as Latin-1.
std::string asUtf8(std::string_view text);

}  // namespace host::render

#pragma once
// Drawing a text as the host lays it out (runtime/text/TextLayout.h): each line at its place,
// shaped as a whole by the fonts that measured it (CairoTextMeasure.h), each character in the
// colour of its run, the selection on the selection colours and the text cursor. Glyphs are
// drawn at the frame's resolution, at the layout's positions multiplied by the scale, so that
// a text at scale 2 is as sharp as at scale 1 and stands in the same place, and the cursor
// stands where the layout says it does.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "host/render/DrawingContext.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/text/TextLayout.h"
#include "host/runtime/objects/TextView.h"

namespace host::render {

// How the characters of a text look.
struct TextLook {
    const std::vector<ColorRun>* colorRuns = nullptr;  // none: every character in the font colour
    Color fontColor = Black;
    std::optional<Color> colorOverride;  // every character in this colour (a highlighted row)
    // The selection [begin, end) to show, and the cursor to show.
    std::size_t selectionBegin = 0;
    std::size_t selectionEnd = 0;
    std::optional<Caret> cursor;
    // The characters [begin, end) underlined: a composition not yet committed.
    std::size_t underlineBegin = 0;
    std::size_t underlineEnd = 0;
};

// Where a laid-out text goes in the frame: the left edge its lines' x count from and the top
// of its first line (frame pixels), and the box it is clipped to.
struct TextPlace {
    double left = 0;
    double top = 0;
    PixelRect clip;
};

// How far the glyphs of a line may reach past its row, in form pixels: descenders and accents
// of the form's font a few pixels; characters the form's font lacks, drawn by a fallback
// font of another script, into the rows beside (mayReachPastItsRow).
inline constexpr int glyphOverhang = 3;
bool mayReachPastItsRow(std::string_view text);

// Draws the lines of the layout whose glyphs may reach into the clip Cairo holds.
void drawLaidOutText(const DrawingContext& context, std::string_view text, const Font& font, const TextLayout& layout,
                     const TextPlace& place, const TextLook& look);

// An object's text in its view (a field's value, a text object), with its marks when shown;
// box is where the view's box is drawn in this frame (a copy of a table frame's row is drawn
// below the row template), by default where the view has it.
void drawTextView(const DrawingContext& context, const Object& object, const TextView& view, const TextLook& look,
                  std::optional<PixelRect> box = std::nullopt);

// A text of its own in an area of the frame (a label, a value of a table row): one line per
// line break, in the middle of the area's height when centred.
struct TextInArea {
    std::string_view text;
    Font font;
    TextAlignment alignment = TextAlignment::left;
    bool centredVertically = false;
    std::optional<Color> colorOverride;
};
void drawTextInArea(const DrawingContext& context, const PixelRect& area, const TextInArea& text);

// The look of an object's own text: its runs and font colour, no marks.
TextLook textLookOf(const Object& object);
// The look of an object's text in its view (TextView::asShown): the runs of the text it shows
// and, with marks, the marks shown there.
TextLook viewLookOf(const Object& object, const TextView& view, bool marks);

}  // namespace host::render

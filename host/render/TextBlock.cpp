/*
 * Draws laid-out text with its colours, selection and cursor. Text comes either with a view that
 * already holds its layout or as a plain string laid out here for an area; both ways end in
 * drawLaidOutText, which clips, selects the font and goes through the visible lines. Each line is
 * cut into pieces of one colour and one selection state. Layout measures are in form pixels and
 * are multiplied by the scale on the way to Cairo.
 */
#include "host/render/TextBlock.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/render/Palette.h"
#include "host/runtime/UnicodeText.h"

namespace host::render {

namespace {

// The colour of each character: from its run, else the font colour.
class CharacterColors {
public:
    explicit CharacterColors(const TextLook& look) : look_(look) {}

    // An override beats the runs, and characters past the last run take the font colour. Runs of 3
    // red and 2 blue make index 2 red, 3 and 4 blue, and 5 the font colour. The index counts bytes
    // of the text, as the layout's stops do.
    Color at(std::size_t index) const {
        if (look_.colorOverride) return *look_.colorOverride;
        if (look_.colorRuns == nullptr) return look_.fontColor;
        std::size_t runStart = 0;
        for (const ColorRun& run : *look_.colorRuns) {
            if (index < runStart + run.length) return run.color;
            runStart += run.length;
        }
        return look_.fontColor;
    }

private:
    const TextLook& look_;
};

// The end is exclusive, so equal begin and end select nothing.
bool isSelected(const TextLook& look, std::size_t index) {
    return index >= look.selectionBegin && index < look.selectionEnd;
}

// Glyphs of a piece of text from x on the baseline; a piece that is no valid UTF-8 (a text set
// around the host's checks) is repaired for Cairo, which would stop drawing altogether.
void showPiece(cairo_t* cairo, std::string_view piece, double x, double baseline) {
    cairo_move_to(cairo, x, baseline);
    const std::string utf8 = isValidUtf8(piece) ? std::string(piece) : validUtf8(piece);
    cairo_show_text(cairo, utf8.c_str());
}

// Holds references only, so it must not outlive the drawLaidOutText call that builds it.
struct LineDrawing {
    const DrawingContext& context;
    std::string_view text;
    const Font& font;
    const TextLayout& layout;
    const TextLook& look;
    double left;  // frame pixels where the lines' x count from
};

// One line on its top, piece by piece where colour or selection change.
void drawLine(const LineDrawing& drawing, std::size_t lineIndex, double top) {
    cairo_t* cairo = drawing.context.cairo;
    const int scale = drawing.context.scale;
    const double pitch = drawing.layout.pitch() * scale;
    const double baseline = top + drawing.layout.ascent() * scale;
    CharacterColors colors(drawing.look);
    const std::span<const TextLayout::Stop> stops = drawing.layout.stops(lineIndex);
    std::size_t first = 0;
    // Stops are the boundaries between characters, the last one being the line's end, so an empty
    // line with a single stop draws no piece. With stops at 0, 1, 2, 3 and a selection from 1 to
    // 2, the pieces are 0-1, 1-2 and 2-3. Each starts at its own stop, so Cairo's advances cannot
    // add up to a drift from the layout.
    while (first + 1 < stops.size()) {
        const std::size_t start = stops[first].position;
        Color color = colors.at(start);
        const bool selected = isSelected(drawing.look, start);
        std::size_t last = first + 1;
        while (last + 1 < stops.size() && colors.at(stops[last].position) == color &&
               isSelected(drawing.look, stops[last].position) == selected)
            ++last;
        const double from = drawing.left + stops[first].x * scale;
        const double to = drawing.left + stops[last].x * scale;
        // The background goes down before the glyphs and is widened to whole pixels: from 10.4 to
        // 17.2 it covers 10 to 18.
        if (selected) {
            setSourceColor(cairo, palette::selectionBackground);
            cairo_rectangle(cairo, std::floor(from), top, std::ceil(to) - std::floor(from), pitch);
            cairo_fill(cairo);
            color = palette::selectionText;
        }
        setSourceColor(cairo, color);
        showPiece(cairo, drawing.text.substr(start, stops[last].position - start), from, baseline);
        first = last;
    }
    // A selected line break shows as a selected blank after the line.
    const TextLayout::Line& line = drawing.layout.lines()[lineIndex];
    if (line.next > line.end && isSelected(drawing.look, line.end)) {
        const double from = drawing.left + stops.back().x * scale;
        // A third of the line pitch, but at least one form pixel: a pitch of 13 gives 4, or 8
        // frame pixels at scale 2.
        const double width = std::max(1.0, std::round(drawing.layout.pitch() / 3.0)) * scale;
        setSourceColor(cairo, palette::selectionBackground);
        cairo_rectangle(cairo, std::floor(from), top, width, pitch);
        cairo_fill(cairo);
    }
}

void drawCursor(const LineDrawing& drawing, const TextPlace& place, Caret caret) {
    const int scale = drawing.context.scale;
    const std::size_t line = drawing.layout.lineOf(caret);
    const double top = place.top + static_cast<double>(drawing.layout.lineTopAtScale(line, scale));
    // Rounded to a whole frame pixel so that the narrow bar has sharp edges. The clamp then leaves
    // room for its width: with a clip from 10 to 110 at scale 2, a cursor at 120 moves to 108.
    double x = std::round(place.left + drawing.layout.xAtScale(caret, scale));
    // Blanks hanging past a wrapped line's end would take the cursor out of sight.
    x = std::clamp(x, static_cast<double>(place.clip.x), static_cast<double>(place.clip.right() - scale));
    setSourceColor(drawing.context.cairo, palette::textCursor);
    cairo_rectangle(drawing.context.cairo, x, top, scale, drawing.layout.pitch() * scale);
    cairo_fill(drawing.context.cairo);
}

constexpr double twipsPerPoint = 20.0;

}  // namespace

void selectFont(cairo_t* cairo, const Font& font, int scale) {
    cairo_select_font_face(cairo, font.family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                           font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    // A size of zero or less falls back to 8 points. At 15 twips to the pixel that is 8 * 20 / 15,
    // about 10.67 pixels at scale 1 and 21.33 at scale 2.
    double points = font.size > 0 ? font.size : 8;
    cairo_set_font_size(cairo, points * twipsPerPoint / twipsPerPixel * scale);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    // Advances in proportion to the size: the layout holds at every scale.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cairo, options);
    // Cairo has copied the options into the context, so they are released here.
    cairo_font_options_destroy(options);
}

void drawLaidOutText(const DrawingContext& context, std::string_view text, const Font& font, const TextLayout& layout,
                     const TextPlace& place, const TextLook& look) {
    if (place.clip.isEmpty()) return;
    cairo_t* cairo = context.cairo;
    // The restore at the end undoes the clip, font and colour set for this text, so they do not
    // leak into the next object drawn.
    cairo_save(cairo);
    clipTo(cairo, place.clip);
    selectFont(cairo, font, context.scale);
    const LineDrawing drawing{context, text, font, layout, look, place.left};
    for (std::size_t line = 0; line < layout.lineCount(); ++line) {
        const double top = place.top + layout.lineTopAtScale(line, context.scale);
        // Lines wholly above the clip are skipped, and the first one below it ends the loop, as
        // tops grow downwards. With pitch 13, scale 1 and a clip from 100, a line at 87 ends
        // exactly at 100 and is skipped, while one at 88 is drawn.
        if (top + layout.pitch() * context.scale <= place.clip.y) continue;
        if (top >= place.clip.bottom()) break;
        drawLine(drawing, line, top);
    }
    // The cursor comes last so that neither glyphs nor a selection background cover it.
    if (look.cursor) drawCursor(drawing, place, *look.cursor);
    cairo_restore(cairo);
}

void drawTextView(const DrawingContext& context, const Object& object, const TextView& view, const TextLook& look,
                  std::optional<PixelRect> box) {
    const int scale = context.scale;
    const PixelRect own = view.box().scaledBy(scale);
    // A given box replaces the view's own as both origin and clip, so the same layout can be drawn
    // elsewhere.
    const PixelRect drawn = box.value_or(own);
    TextPlace place;
    place.left = drawn.x - view.scrollX() * scale;
    // Keeps the first line's distance from the view's box: line top 12, box top 10 and scale 2 put
    // the text 4 frame pixels below the drawn top.
    place.top = drawn.y + (view.lineTop(0) - view.box().y) * scale;
    place.clip = drawn;
    drawLaidOutText(context, object.text, object.font, view.layout(), place, look);
}

void drawTextInArea(const DrawingContext& context, const PixelRect& area, const TextInArea& text) {
    if (area.isEmpty() || context.measure == nullptr) return;
    const int scale = context.scale;
    // The repaired string is used for both layout and drawing, since the layout's byte positions
    // would not fit the original if the repair changed its length.
    const std::string valid = validUtf8(text.text);
    const LayoutOptions options{static_cast<double>(area.width) / scale, TextWrap::none, text.alignment};
    const TextLayout layout(valid, text.font, options, *context.measure);
    TextPlace place;
    // The layout gets the area's width and the alignment, so the lines' own x values place them
    // and the origin stays at the left edge.
    place.left = area.x;
    place.top = area.y;
    // An area 40 high at scale 2 and a layout 12 high give (20 - 12) / 2 = 4 form pixels, 8 in the
    // frame. A text taller than the area moves up instead and is cut at both ends.
    if (text.centredVertically) place.top += (area.height / scale - layout.height()) / 2 * scale;
    place.clip = area;
    TextLook look;
    look.fontColor = text.font.color;
    look.colorOverride = text.colorOverride;
    drawLaidOutText(context, valid, text.font, layout, place, look);
}

// Points at the object's own colour runs rather than copying them, so the look must be used while
// the object lives. Selection and cursor are left for the caller to fill in.
TextLook textLookOf(const Object& object) {
    TextLook look;
    look.colorRuns = &object.colorRuns;
    look.fontColor = object.font.color;
    return look;
}

}  // namespace host::render

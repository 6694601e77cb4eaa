#include "host/render/TextBlock.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <pango/pangocairo.h>

#include "host/render/CairoTextMeasure.h"
#include "host/render/Palette.h"
#include "host/runtime/text/UnicodeText.h"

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

// Holds references only, so it must not outlive the drawLaidOutText call that builds it.
struct LineDrawing {
    const DrawingContext& context;
    std::string_view text;
    const Font& font;
    const TextLayout& layout;
    const TextLook& look;
    double left;  // frame pixels where the lines' x count from
};

// The colour of every character of a line, in runs from the line's start.
std::vector<CairoTextMeasure::ColourRun> coloursOf(const LineDrawing& drawing, std::span<const TextLayout::Stop> stops) {
    std::vector<CairoTextMeasure::ColourRun> runs;
    CharacterColors colors(drawing.look);
    auto colourAt = [&](std::size_t position) {
        return isSelected(drawing.look, position) ? palette::selectionText : colors.at(position);
    };
    const std::size_t lineBegin = stops.front().position;
    std::size_t first = 0;
    while (first + 1 < stops.size()) {
        const Color color = colourAt(stops[first].position);
        std::size_t last = first + 1;
        while (last + 1 < stops.size() && colourAt(stops[last].position) == color) ++last;
        runs.push_back({stops[first].position - lineBegin, stops[last].position - lineBegin, color});
        first = last;
    }
    return runs;
}

// The selection's ground under the selected characters of a line, where each shows.
void drawSelectionGround(const LineDrawing& drawing, std::span<const TextLayout::Stop> stops, double top) {
    cairo_t* cairo = drawing.context.cairo;
    const int scale = drawing.context.scale;
    const double pitch = drawing.layout.pitch() * scale;
    setSourceColor(cairo, palette::selectionBackground);
    for (std::size_t index = 0; index + 1 < stops.size(); ++index) {
        if (!isSelected(drawing.look, stops[index].position)) continue;
        const double from = drawing.left + stops[index].left * scale;
        const double to = drawing.left + stops[index].right * scale;
        cairo_rectangle(cairo, std::floor(from), top, std::ceil(to) - std::floor(from), pitch);
    }
    cairo_fill(cairo);
}

// A composition's underline, a pixel below the baseline, in the colour of its characters.
void drawUnderline(const LineDrawing& drawing, std::span<const TextLayout::Stop> stops, double baseline) {
    const TextLook& look = drawing.look;
    if (look.underlineEnd <= look.underlineBegin) return;
    cairo_t* cairo = drawing.context.cairo;
    const int scale = drawing.context.scale;
    const CharacterColors colors(look);
    const double top = std::round(baseline) + scale;
    for (std::size_t index = 0; index + 1 < stops.size(); ++index) {
        const std::size_t position = stops[index].position;
        if (position < look.underlineBegin || position >= look.underlineEnd) continue;
        const double from = std::floor(drawing.left + stops[index].left * scale);
        const double to = std::ceil(drawing.left + stops[index].right * scale);
        setSourceColor(cairo, colors.at(position));
        cairo_rectangle(cairo, from, top, to - from, scale);
        cairo_fill(cairo);
    }
}

// One line on its top: the selection's ground, then the line's glyphs shaped as one, each
// character in its colour, and the underline of a composition in it.
void drawLine(const LineDrawing& drawing, std::size_t lineIndex, double top) {
    cairo_t* cairo = drawing.context.cairo;
    const int scale = drawing.context.scale;
    const double pitch = drawing.layout.pitch() * scale;
    const double baseline = top + drawing.layout.ascent() * scale;
    const std::vector<TextLayout::Stop> stops = drawing.layout.stops(lineIndex);
    const TextLayout::Line line = drawing.layout.line(lineIndex);
    drawSelectionGround(drawing, stops, top);
    if (line.end > line.begin) {
        const CairoTextMeasure::DrawnLine& glyphs = drawing.context.fonts->drawnLine(
            drawing.font, scale, drawing.text.substr(line.begin, line.end - line.begin), line.rightToLeft,
            coloursOf(drawing, stops));
        cairo_save(cairo);
        cairo_translate(cairo, drawing.left + line.origin * scale, baseline);
        cairo_scale(cairo, scale, scale);
        CairoTextMeasure::show(cairo, glyphs);
        cairo_restore(cairo);
    }
    drawUnderline(drawing, stops, baseline);
    // A selected line break shows as a selected blank after the line.
    if (line.next > line.end && isSelected(drawing.look, line.end)) {
        const double width = std::max(1.0, std::round(drawing.layout.pitch() / 3.0)) * scale;
        const double end = drawing.left + stops.back().x * scale;
        const double from = line.rightToLeft ? end - width : end;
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

}  // namespace

bool mayReachPastItsRow(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
}

void drawLaidOutText(const DrawingContext& context, std::string_view text, const Font& font, const TextLayout& layout,
                     const TextPlace& place, const TextLook& look) {
    if (place.clip.isEmpty() || context.fonts == nullptr) return;
    cairo_t* cairo = context.cairo;
    cairo_save(cairo);
    clipTo(cairo, place.clip);
    // A row of a long note drawn again is a thin clip across the text: only the lines whose
    // glyphs may reach into it are drawn, the others would leave no pixel there.
    double clipTop = 0, clipBottom = 0, unused = 0;
    cairo_clip_extents(cairo, &unused, &clipTop, &unused, &clipBottom);
    const int scale = context.scale;
    const double pitch = layout.pitch() * scale;
    const LineDrawing drawing{context, text, font, layout, look, place.left};
    // Lines stand one pitch apart: the first that may reach the clip is found by its place, not
    // by walking every line of a long note above it. Every line before it ends above the clip
    // by more than the reach of its glyphs.
    const double firstTop = std::max(clipTop - 2 * pitch, static_cast<double>(place.clip.y) - pitch);
    const std::size_t first = pitch > 0 && firstTop > place.top ? static_cast<std::size_t>((firstTop - place.top) / pitch) : 0;
    for (std::size_t line = first; line < layout.lineCount(); ++line) {
        const double top = place.top + layout.lineTopAtScale(line, scale);
        if (top + pitch <= place.clip.y) continue;
        if (top >= place.clip.bottom()) break;
        if (top - pitch >= clipBottom) break;
        if (top + 2 * pitch <= clipTop) continue;
        const TextLayout::Line shown = layout.line(line);
        const double reach = mayReachPastItsRow(text.substr(shown.begin, shown.next - shown.begin)) ? pitch : glyphOverhang * scale;
        if (top + pitch + reach <= clipTop || top - reach >= clipBottom) continue;
        drawLine(drawing, line, top);
    }
    if (look.cursor) drawCursor(drawing, place, *look.cursor);
    cairo_restore(cairo);
}

void drawTextView(const DrawingContext& context, const Object& object, const TextView& view, const TextLook& look,
                  std::optional<PixelRect> box) {
    const int scale = context.scale;
    const PixelRect own = view.box().scaledBy(scale);
    const PixelRect drawn = box.value_or(own);
    TextPlace place;
    place.left = drawn.x - view.scrollX() * scale;
    place.top = drawn.y + (view.lineTop(0) - view.box().y) * scale;
    place.clip = drawn;
    drawLaidOutText(context, view.text(), object.font(), view.layout(), place, look);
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

TextLook textLookOf(const Object& object) {
    TextLook look;
    look.colorRuns = &object.colorRuns();
    look.fontColor = object.font().color;
    return look;
}

TextLook viewLookOf(const Object& object, const TextView& view, bool marks) {
    TextLook look = textLookOf(object);
    look.colorRuns = &view.colorRuns();
    if (!marks) return look;
    const TextMarks shown = view.marks(object);
    look.selectionBegin = shown.selectionBegin;
    look.selectionEnd = shown.selectionEnd;
    look.cursor = shown.cursor;
    look.underlineBegin = shown.underlineBegin;
    look.underlineEnd = shown.underlineEnd;
    return look;
}

}  // namespace host::render

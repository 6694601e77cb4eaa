#include "host/render/TextBlock.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/render/Palette.h"

namespace host::render {

namespace {

constexpr char lineBreak = '\r';
constexpr double twipsPerPoint = 20.0;

struct LineLayout {
    int ascent = 0;  // frame pixels from a line's top to its baseline
    int pitch = 1;   // frame pixels from one line to the next
};

LineLayout layoutFor(cairo_t* cairo, const Font& font, int scale) {
    selectFont(cairo, font, 1);
    cairo_font_extents_t extents;
    cairo_font_extents(cairo, &extents);
    LineLayout layout;
    layout.ascent = static_cast<int>(std::lround(extents.ascent)) * scale;
    layout.pitch = std::max(1, static_cast<int>(std::lround(extents.height))) * scale;
    selectFont(cairo, font, scale);
    return layout;
}

double advanceOf(cairo_t* cairo, std::string_view piece) {
    if (piece.empty()) return 0;
    std::string utf8 = asUtf8(piece);
    cairo_text_extents_t extents;
    cairo_text_extents(cairo, utf8.c_str(), &extents);
    return extents.x_advance;
}

struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;  // the line break, the blank the line wraps at, or the end of the text
};

std::vector<Line> linesOf(std::string_view text) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    for (;;) {
        std::size_t end = text.find(lineBreak, begin);
        if (end == std::string_view::npos) {
            lines.push_back({begin, text.size()});
            return lines;
        }
        lines.push_back({begin, end});
        begin = end + 1;
    }
}

// One line broken at blanks into lines no wider than width; a word wider than width stands
// alone on its line.
void wrapLine(cairo_t* cairo, std::string_view text, const Line& line, double width, std::vector<Line>& into) {
    std::size_t begin = line.begin;
    while (advanceOf(cairo, text.substr(begin, line.end - begin)) > width) {
        std::size_t wrapAt = std::string_view::npos;
        for (std::size_t blank = text.find(' ', begin + 1); blank < line.end; blank = text.find(' ', blank + 1)) {
            if (wrapAt != std::string_view::npos && advanceOf(cairo, text.substr(begin, blank - begin)) > width) break;
            wrapAt = blank;
        }
        if (wrapAt == std::string_view::npos) break;
        into.push_back({begin, wrapAt});
        begin = wrapAt + 1;
    }
    into.push_back({begin, line.end});
}

std::vector<Line> shownLinesOf(cairo_t* cairo, const TextBlock& block, const PixelRect& area, const LineLayout& layout) {
    std::vector<Line> lines = linesOf(block.text);
    if (!block.wrapsWords || area.height < 2 * layout.pitch) return lines;
    std::vector<Line> wrapped;
    for (const Line& line : lines) wrapLine(cairo, block.text, line, area.width, wrapped);
    return wrapped;
}

// The colour of each character: from its run, else the font colour.
class CharacterColors {
public:
    explicit CharacterColors(const TextBlock& block) : block_(block) {}

    Color at(std::size_t index) const {
        if (block_.colorOverride) return *block_.colorOverride;
        if (block_.colorRuns == nullptr) return block_.font.color;
        std::size_t runStart = 0;
        for (const ColorRun& run : *block_.colorRuns) {
            if (index < runStart + run.length) return run.color;
            runStart += run.length;
        }
        return block_.font.color;
    }

private:
    const TextBlock& block_;
};

bool isSelected(const TextBlock& block, std::size_t index) {
    return index >= block.selectionBegin && index < block.selectionEnd;
}

// Draws one line from x on its baseline, piece by piece where colour or selection change.
void drawLine(const DrawingContext& context, const TextBlock& block, const Line& line, double x, int top,
              const LineLayout& layout) {
    cairo_t* cairo = context.cairo;
    CharacterColors colors(block);
    std::size_t pieceBegin = line.begin;
    while (pieceBegin < line.end) {
        Color color = colors.at(pieceBegin);
        bool selected = isSelected(block, pieceBegin);
        std::size_t pieceEnd = pieceBegin + 1;
        while (pieceEnd < line.end && colors.at(pieceEnd) == color && isSelected(block, pieceEnd) == selected)
            ++pieceEnd;
        std::string_view piece = block.text.substr(pieceBegin, pieceEnd - pieceBegin);
        double advance = advanceOf(cairo, piece);
        if (selected) {
            setSourceColor(cairo, palette::selectionBackground);
            cairo_rectangle(cairo, std::floor(x), top, std::ceil(x + advance) - std::floor(x), layout.pitch);
            cairo_fill(cairo);
            color = palette::selectionText;
        }
        setSourceColor(cairo, color);
        cairo_move_to(cairo, x, top + layout.ascent);
        cairo_show_text(cairo, asUtf8(piece).c_str());
        x += advance;
        pieceBegin = pieceEnd;
    }
}

}  // namespace

TextBlock textBlockOf(const Object& object) {
    TextBlock block;
    block.text = object.text;
    block.colorRuns = &object.colorRuns;
    block.font = object.font;
    block.alignment = object.alignment;
    return block;
}

void selectFont(cairo_t* cairo, const Font& font, int scale) {
    cairo_select_font_face(cairo, font.family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                           font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    double points = font.size > 0 ? font.size : 8;
    cairo_set_font_size(cairo, points * twipsPerPoint / twipsPerPixel * scale);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cairo, options);
    cairo_font_options_destroy(options);
}

void drawTextBlock(const DrawingContext& context, const PixelRect& area, const TextBlock& block) {
    if (area.isEmpty()) return;
    cairo_t* cairo = context.cairo;
    cairo_save(cairo);
    clipTo(cairo, area);
    LineLayout layout = layoutFor(cairo, block.font, context.scale);
    std::vector<Line> lines = shownLinesOf(cairo, block, area, layout);
    std::size_t first = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(0, block.firstLine)), 0, lines.size() - 1);
    int top = area.y;
    if (block.centredVertically) {
        int shownLines = static_cast<int>(lines.size() - first);
        top = area.y + (area.height - shownLines * layout.pitch) / 2;
    }
    for (std::size_t index = first; index < lines.size() && top < area.bottom(); ++index, top += layout.pitch) {
        const Line& line = lines[index];
        double width = advanceOf(cairo, block.text.substr(line.begin, line.end - line.begin));
        double x = area.x;
        if (block.alignment == TextAlignment::center) x = area.x + (area.width - width) / 2;
        if (block.alignment == TextAlignment::right) x = area.right() - width;
        x = std::round(x);
        drawLine(context, block, line, x, top, layout);
        if (block.cursor && *block.cursor >= line.begin && *block.cursor <= line.end) {
            double cursorX = x + advanceOf(cairo, block.text.substr(line.begin, *block.cursor - line.begin));
            setSourceColor(cairo, palette::textCursor);
            cairo_rectangle(cairo, std::round(cursorX), top, context.scale, layout.pitch);
            cairo_fill(cairo);
        }
    }
    cairo_restore(cairo);
}

std::string asUtf8(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    std::size_t index = 0;
    while (index < text.size()) {
        auto byte = static_cast<unsigned char>(text[index]);
        std::size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        bool valid = length > 0 && index + length <= text.size();
        for (std::size_t follow = 1; valid && follow < length; ++follow)
            valid = (static_cast<unsigned char>(text[index + follow]) & 0xC0) == 0x80;
        if (valid && byte != 0) {
            result.append(text.substr(index, length));
            index += length;
            continue;
        }
        // A Latin-1 byte as the UTF-8 of the same code point; a zero byte as a blank.
        if (byte == 0) {
            result.push_back(' ');
        } else {
            result.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            result.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
        ++index;
    }
    return result;
}

}  // namespace host::render

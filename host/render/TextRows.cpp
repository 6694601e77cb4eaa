/*
 * Reduces what a field shows to hashes, one for everything around its rows and one for each row,
 * and compares two such showings to find which parts of the frame to draw again. shownRowsOf
 * builds a showing from the field's text view, and changedBands sets an earlier one against a
 * newer one. No text is kept, so equal hashes are taken to mean equal looks. Whatever affects how
 * a field is drawn must therefore enter one of the hashes, or a change to it would leave old
 * pixels standing.
 */
#include "host/render/TextRows.h"
#include "host/runtime/objects/FieldObject.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <string_view>

#include "host/render/DrawingContext.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/objects/TextView.h"
#include "host/render/TextBlock.h"

namespace host::render {

namespace {

// Folds values one after another into 64 bits, so the order of the add calls matters as much as
// the values. Results can be compared only within one run of the program, since std::hash promises
// nothing beyond that.
class Hash {
public:
    Hash& add(std::uint64_t value) {
        value_ ^= value + 0x9E3779B97F4A7C15ull + (value_ << 6) + (value_ >> 2);
        return *this;
    }
    Hash& add(double value) { return add(std::bit_cast<std::uint64_t>(value)); }
    Hash& add(int value) { return add(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))); }
    Hash& add(bool value) { return add(static_cast<std::uint64_t>(value ? 1 : 2)); }
    // Literals must be wrapped in a string_view by the caller: a bare char pointer would convert
    // to bool first and every literal would hash alike.
    Hash& add(std::string_view text) { return add(static_cast<std::uint64_t>(std::hash<std::string_view>{}(text))); }
    Hash& add(const PixelRect& rect) { return add(rect.x).add(rect.y).add(rect.width).add(rect.height); }
    Hash& add(const Rect& rect) { return add(rect.x).add(rect.y).add(rect.width).add(rect.height); }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xCBF29CE484222325ull;
};

bool isInTableFrame(const Object& object) {
    // The walk starts at the parent, so a table frame does not count as being inside itself, and
    // it finds a table frame at any depth of nesting.
    for (const Object* container = object.parent(); container != nullptr; container = container->parent())
        if (container->is(ObjectClass::tableFrame)) return true;
    return false;
}

std::uint64_t frameOf(const DrawingContext& context, const FieldObject& field, const TextView& view) {
    Hash hash;
    hash.add(context.scale).add(context.hasFocus(field)).add(context.formHasFocus);
    hash.add(field.pageRect()).add(field.field().editRect).add(field.field().labelRect).add(std::string_view(field.field().label));
    const Font& font = field.font();
    hash.add(std::string_view(font.family)).add(font.size).add(static_cast<int>(font.color)).add(font.bold);
    hash.add(static_cast<int>(field.alignment())).add(field.field().memo).add(field.field().editing);
    // The scroll position is part of this hash because scrolling puts other lines into the same
    // rows.
    hash.add(view.box()).add(view.ground()).add(view.scrollX()).add(static_cast<int>(view.firstLine()));
    hash.add(view.visibleLines()).add(view.lineTop(0)).add(view.layout().pitch()).add(view.layout().ascent());
    // The scroll bar's thumb follows the number of lines.
    hash.add(view.scrollBar().has_value());
    // Without a scroll bar the line count stays out, so that adding a line changes only the rows
    // it touches.
    if (view.scrollBar()) hash.add(static_cast<int>(view.layout().lineCount())).add(view.scrollBar()->thumb);
    return hash.value();
}

// The colour of each character of [begin, end): the runs over it, or the font colour.
void addColours(Hash& hash, const TextView& view, std::size_t begin, std::size_t end) {
    std::size_t runStart = 0;
    for (const ColorRun& run : view.colorRuns()) {
        const std::size_t runEnd = runStart + run.length;
        // Run starts are cut to the line and counted from its beginning. For a line [10, 20) and
        // runs of 4, 10 and 30 characters, the first run is skipped and the others hash as 0 and
        // 4. Characters after the last run add nothing here; their font colour is already in
        // frameOf.
        if (runEnd > begin && runStart < end)
            hash.add(static_cast<std::uint64_t>(std::max(runStart, begin) - begin)).add(static_cast<int>(run.color));
        runStart = runEnd;
        if (runStart >= end) break;
    }
}

}  // namespace

bool showsRows(const Object& object) { return object.is(ObjectClass::field) && !isInTableFrame(object); }

ShownRows shownRowsOf(const DrawingContext& context, const FieldObject& field, const TextMeasure& measure) {
    const TextView view = TextView::asShown(field, measure);
    const TextLayout& layout = view.layout();
    ShownRows shown;
    shown.frame = frameOf(context, field, view);
    // Shrinking by a negative width grows the ground, so that it takes in the sunken edge as well.
    shown.ground = view.ground().shrunkBy(-sunkenEdgeWidth).scaledBy(context.scale);
    const bool marks = context.hasFocus(field);
    const TextMarks shownMarks = view.marks(field);
    const Caret caret = shownMarks.cursor;
    const std::size_t caretLine = layout.lineOf(caret);
    const int scale = context.scale;
    const PixelRect box = view.box().scaledBy(scale);
    // Every row that shows, the last perhaps in part.
    const int rows = view.visibleLines() + 1;
    for (int row = 0; row < rows; ++row) {
        // Rows are counted from the first line shown, so a row's index means the same place in the
        // box in two showings with equal frame hashes.
        const std::size_t line = view.firstLine() + static_cast<std::size_t>(row);
        Hash hash;
        bool tall = false;
        if (line < layout.lineCount()) {
            const TextLayout::Line shownLine = layout.line(line);
            const std::string_view text = view.text().substr(shownLine.begin, shownLine.next - shownLine.begin);
            hash.add(text).add(shownLine.left).add(shownLine.origin).add(shownLine.wrapped);
            addColours(hash, view, shownLine.begin, shownLine.next);
            if (marks) {
                // Clamping leaves an empty range when the selection misses the line. On a line
                // [10, 20), a selection [15, 40) hashes as 5 and 10, while [30, 40) becomes [20,
                // 20) and adds nothing. Offsets from the line's start keep the hash steady when
                // text above grows.
                const std::size_t from = std::clamp(shownMarks.selectionBegin, shownLine.begin, shownLine.next);
                const std::size_t to = std::clamp(shownMarks.selectionEnd, shownLine.begin, shownLine.next);
                if (from < to)
                    hash.add(static_cast<std::uint64_t>(from - shownLine.begin)).add(static_cast<std::uint64_t>(to - shownLine.begin));
                const std::size_t underlineFrom = std::clamp(shownMarks.underlineBegin, shownLine.begin, shownLine.next);
                const std::size_t underlineTo = std::clamp(shownMarks.underlineEnd, shownLine.begin, shownLine.next);
                // The tag keeps an underline from hashing like a selection over the same
                // characters.
                if (underlineFrom < underlineTo)
                    hash.add(std::string_view("underlined")).add(static_cast<std::uint64_t>(underlineFrom - shownLine.begin))
                        .add(static_cast<std::uint64_t>(underlineTo - shownLine.begin));
                // Moving the cursor to another line changes both the row it leaves and the row it
                // enters.
                if (line == caretLine) hash.add(layout.xOf(caret));
            }
            tall = mayReachPastItsRow(text);
        } else {
            // Rows below the text get a hash too, so a line that is removed shows up as a change
            // in its row.
            hash.add(std::string_view("no line"));
        }
        shown.rows.push_back(hash.value());
        shown.tall.push_back(tall);
        const auto top = static_cast<int>(std::floor(view.lineTop(line) * scale));
        const int pitch = layout.pitch() * scale;
        // The band is widened by the glyph overhang on both sides. With a top of 20, a pitch of 16
        // and scale 2 it runs from 14 to 58, before being cut to the box.
        const PixelRect band{box.x, top - glyphOverhang * scale, box.width, pitch + 2 * glyphOverhang * scale};
        shown.bands.push_back(band.intersection(box));
    }
    return shown;
}

std::optional<std::vector<PixelRect>> changedBands(const ShownRows& before, const ShownRows& now) {
    // No value means the whole field must be drawn, whereas an empty list means that no row
    // changed.
    if (before.frame != now.frame || before.rows.size() != now.rows.size()) return std::nullopt;
    std::vector<PixelRect> bands;
    const std::size_t count = now.rows.size();
    for (std::size_t row = 0; row < count; ++row) {
        if (before.rows[row] == now.rows[row]) continue;
        bands.push_back(now.bands[row]);
        // Glyphs of another font may reach into the rows beside.
        if (before.tall[row] || now.tall[row]) {
            if (row > 0) bands.push_back(now.bands[row - 1]);
            if (row + 1 < count) bands.push_back(now.bands[row + 1]);
        }
    }
    return bands;
}

}  // namespace host::render

#include "host/runtime/FieldScrolling.h"
#include "host/runtime/FieldObject.h"

#include <algorithm>
#include <cmath>

#include "host/runtime/Object.h"
#include "host/runtime/UnicodeText.h"

namespace host {

namespace {

// The caret is a form pixel wide: a caret at x shows when x is at most this far into the box.
double roomForCaret(const TextView& view) { return std::max(0, view.box().width - 1); }

bool setFirstLine(FieldObject& field, const TextView& view, std::int64_t firstLine) {
    const auto first = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(firstLine, 0, static_cast<std::int64_t>(view.lastFirstLine())));
    if (first == field.field().firstLine) return false;
    field.setFirstLine(first);
    return true;
}

void revealLine(FieldObject& field, const TextView& view, std::size_t line) {
    std::size_t first = view.firstLine();
    const auto shown = static_cast<std::size_t>(view.visibleLines());
    if (line < first) first = line;
    else if (line >= first + shown) first = line - shown + 1;
    // Also where the text lost lines and the old first line is past the last one.
    setFirstLine(field, view, static_cast<std::int64_t>(first));
}

// A one-line field's line measured from the edge where it starts as one reads it: from the
// box's left for a line that runs left to right, from the right (the caret's last place in the
// box) for one the measure laid out right to left, so that both scroll alike.
class SidewaysLine {
public:
    explicit SidewaysLine(const TextView& view) : layout_(view.layout()), line_(layout_.line(0)), room_(roomForCaret(view)) {
        fromRight_ = line_.rightToLeft && line_.ordered;
    }
    const TextLayout::Line& line() const { return line_; }
    double room() const { return room_; }
    // How far a place of the line stands from the reading start's edge.
    double along(std::size_t position) const {
        const double x = layout_.xOf(position, 0);
        return fromRight_ ? room_ - x : x;
    }
    // How far the line's far end stands from it.
    double farEnd() const { return fromRight_ ? room_ - line_.left : line_.left + line_.width; }

    // The first character start at or after from whose place leaves at most the room up to
    // the place distance along.
    std::size_t firstStartWithin(std::string_view text, std::size_t from, double distance) const {
        std::size_t start = from;
        while (start < line_.end && distance - along(start) > room_) start = nextCharacter(text, start);
        return start;
    }

private:
    const TextLayout& layout_;
    TextLayout::Line line_;
    double room_;
    bool fromRight_ = false;
};

void revealSideways(FieldObject& field, const TextView& view, Caret caret) {
    const SidewaysLine shown(view);
    const TextLayout::Line& line = shown.line();
    std::size_t first = std::min(characterStartAtOrBefore(field.text(), field.field().firstCharacter), line.end);
    if (shown.farEnd() <= shown.room()) {
        first = 0;
    } else {
        const double caretAlong = shown.along(caret.position);
        if (caretAlong < shown.along(first)) first = std::max(line.begin, std::min(caret.position, line.end));
        first = shown.firstStartWithin(field.text(), first, caretAlong);
        // Text that shrank: no blank room past its far end while characters hide at its start.
        const std::size_t filling = shown.firstStartWithin(field.text(), line.begin, shown.farEnd());
        first = std::min(first, std::max(filling, line.begin));
    }
    if (first == field.field().firstCharacter) return;
    field.setFirstCharacter(first);
}

}  // namespace

void revealCursor(Object& object, const TextMeasure& measure) {
    object.cursorToReveal = false;
    FieldObject* shown = object.as<FieldObject>();
    if (shown == nullptr) return;
    FieldObject& field = *shown;
    const TextView view(field, measure);
    const Caret caret{std::min(static_cast<std::size_t>(std::max(0, field.cursorPosition)), field.text().size()),
                      field.cursorAtLineEnd};
    if (view.scrollsByLines()) revealLine(field, view, view.layout().lineOf(caret));
    if (view.scrollsSideways()) revealSideways(field, view, caret);
}

bool scrollByLines(Object& object, const TextMeasure& measure, std::int64_t lines) {
    FieldObject* field = object.as<FieldObject>();
    if (field == nullptr) return false;
    const TextView view(*field, measure);
    if (!view.scrollsByLines()) return false;
    return setFirstLine(*field, view, static_cast<std::int64_t>(view.firstLine()) + lines);
}

bool scrollToLine(Object& object, const TextMeasure& measure, std::int64_t firstLine) {
    FieldObject* field = object.as<FieldObject>();
    if (field == nullptr) return false;
    const TextView view(*field, measure);
    if (!view.scrollsByLines()) return false;
    return setFirstLine(*field, view, firstLine);
}

ScrollBarPart scrollBarPartAt(const TextView& view, double pageX, double pageY) {
    if (!view.scrollBar()) return ScrollBarPart::none;
    const ScrollBar& bar = *view.scrollBar();
    auto holds = [&](const PixelRect& part) {
        // The right and bottom edges are left out, so parts that touch never both hold a point.
        return pageX >= part.x && pageX < part.right() && pageY >= part.y && pageY < part.bottom();
    };
    if (!holds(bar.bar)) return ScrollBarPart::none;
    if (holds(bar.upArrow)) return ScrollBarPart::upArrow;
    if (holds(bar.downArrow)) return ScrollBarPart::downArrow;
    if (holds(bar.thumb)) return ScrollBarPart::thumb;
    // The arrows and the thumb are ruled out by now, so comparing with the thumb's top is enough
    // to tell the two track parts apart.
    return pageY < bar.thumb.y ? ScrollBarPart::trackAbove : ScrollBarPart::trackBelow;
}

bool pressScrollBar(Object& field, const TextMeasure& measure, ScrollBarPart part) {
    const std::int64_t page = TextView(field, measure).visibleLines();
    switch (part) {
    case ScrollBarPart::upArrow: return scrollByLines(field, measure, -1);
    case ScrollBarPart::downArrow: return scrollByLines(field, measure, +1);
    case ScrollBarPart::trackAbove: return scrollByLines(field, measure, -page);
    case ScrollBarPart::trackBelow: return scrollByLines(field, measure, +page);
    // Pressing the thumb scrolls nothing by itself; dragScrollThumb handles its movement.
    case ScrollBarPart::thumb:
    case ScrollBarPart::none: break;
    }
    return false;
}

bool dragScrollThumb(Object& object, const TextMeasure& measure, double pageY, double grip) {
    FieldObject* field = object.as<FieldObject>();
    if (field == nullptr) return false;  // only a field's memo has a scroll bar
    const TextView view(*field, measure);
    if (!view.scrollBar()) return false;
    const ScrollBar& bar = *view.scrollBar();
    const double travel = bar.track.height - bar.thumb.height;
    if (travel <= 0) return false;
    const double along = std::clamp((pageY - grip - bar.track.y) / travel, 0.0, 1.0);
    return setFirstLine(*field, view, std::lround(along * static_cast<double>(view.lastFirstLine())));
}

}  // namespace host

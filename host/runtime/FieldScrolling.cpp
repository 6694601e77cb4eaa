#include "host/runtime/FieldScrolling.h"

#include <algorithm>
#include <cmath>

#include "host/runtime/Object.h"
#include "host/runtime/UnicodeText.h"

namespace host {

namespace {

// The caret is a form pixel wide: a caret at x shows when x is at most this far into the box.
double roomForCaret(const TextView& view) { return std::max(0, view.box().width - 1); }

bool setFirstLine(Object& field, const TextView& view, std::int64_t firstLine) {
    const auto first = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(firstLine, 0, static_cast<std::int64_t>(view.lastFirstLine())));
    if (first == field.field.firstLine) return false;
    field.field.firstLine = first;
    field.markChanged();
    return true;
}

void revealLine(Object& field, const TextView& view, std::size_t line) {
    std::size_t first = view.firstLine();
    const auto shown = static_cast<std::size_t>(view.visibleLines());
    if (line < first) first = line;
    else if (line >= first + shown) first = line - shown + 1;
    // Also where the text lost lines and the old first line is past the last one.
    setFirstLine(field, view, static_cast<std::int64_t>(first));
}

// The first character start at or after from whose x leaves at most room up to x.
std::size_t firstStartWithin(const Object& field, const TextLayout& layout, std::size_t from, double x, double room) {
    std::size_t start = from;
    const std::size_t end = layout.line(0).end;
    while (start < end && x - layout.xOf(start, 0) > room) start = nextCharacter(field.text, start);
    return start;
}

void revealSideways(Object& field, const TextView& view, Caret caret) {
    const TextLayout& layout = view.layout();
    const TextLayout::Line line = layout.line(0);
    const double room = roomForCaret(view);
    std::size_t first = std::min(characterStartAtOrBefore(field.text, field.field.firstCharacter), line.end);
    if (line.left + line.width <= room) {
        first = 0;
    } else {
        const double caretX = layout.xOf(caret.position, 0);
        if (caretX < layout.xOf(first, 0)) first = std::max(line.begin, std::min(caret.position, line.end));
        first = firstStartWithin(field, layout, first, caretX, room);
        // Text that shrank: no blank room right of its end while characters hide at the left.
        const std::size_t filling = firstStartWithin(field, layout, line.begin, line.left + line.width, room);
        first = std::min(first, std::max(filling, line.begin));
    }
    if (first == field.field.firstCharacter) return;
    field.field.firstCharacter = first;
    field.markChanged();
}

}  // namespace

void revealCursor(Object& field, const TextMeasure& measure) {
    field.cursorToReveal = false;
    if (!field.is(classes::field)) return;
    const TextView view(field, measure);
    const Caret caret{std::min(static_cast<std::size_t>(std::max(0, field.cursorPosition)), field.text.size()),
                      field.cursorAtLineEnd};
    if (view.scrollsByLines()) revealLine(field, view, view.layout().lineOf(caret));
    if (view.scrollsSideways()) revealSideways(field, view, caret);
}

bool scrollByLines(Object& field, const TextMeasure& measure, std::int64_t lines) {
    if (!field.is(classes::field)) return false;
    const TextView view(field, measure);
    if (!view.scrollsByLines()) return false;
    return setFirstLine(field, view, static_cast<std::int64_t>(view.firstLine()) + lines);
}

bool scrollToLine(Object& field, const TextMeasure& measure, std::int64_t firstLine) {
    if (!field.is(classes::field)) return false;
    const TextView view(field, measure);
    if (!view.scrollsByLines()) return false;
    return setFirstLine(field, view, firstLine);
}

ScrollBarPart scrollBarPartAt(const TextView& view, double pageX, double pageY) {
    if (!view.scrollBar()) return ScrollBarPart::none;
    const ScrollBar& bar = *view.scrollBar();
    auto holds = [&](const PixelRect& part) {
        return pageX >= part.x && pageX < part.right() && pageY >= part.y && pageY < part.bottom();
    };
    if (!holds(bar.bar)) return ScrollBarPart::none;
    if (holds(bar.upArrow)) return ScrollBarPart::upArrow;
    if (holds(bar.downArrow)) return ScrollBarPart::downArrow;
    if (holds(bar.thumb)) return ScrollBarPart::thumb;
    return pageY < bar.thumb.y ? ScrollBarPart::trackAbove : ScrollBarPart::trackBelow;
}

bool pressScrollBar(Object& field, const TextMeasure& measure, ScrollBarPart part) {
    const std::int64_t page = TextView(field, measure).visibleLines();
    switch (part) {
    case ScrollBarPart::upArrow: return scrollByLines(field, measure, -1);
    case ScrollBarPart::downArrow: return scrollByLines(field, measure, +1);
    case ScrollBarPart::trackAbove: return scrollByLines(field, measure, -page);
    case ScrollBarPart::trackBelow: return scrollByLines(field, measure, +page);
    case ScrollBarPart::thumb:
    case ScrollBarPart::none: break;
    }
    return false;
}

bool dragScrollThumb(Object& field, const TextMeasure& measure, double pageY, double grip) {
    const TextView view(field, measure);
    if (!view.scrollBar()) return false;
    const ScrollBar& bar = *view.scrollBar();
    const double travel = bar.track.height - bar.thumb.height;
    if (travel <= 0) return false;
    const double along = std::clamp((pageY - grip - bar.track.y) / travel, 0.0, 1.0);
    return setFirstLine(field, view, std::lround(along * static_cast<double>(view.lastFirstLine())));
}

}  // namespace host

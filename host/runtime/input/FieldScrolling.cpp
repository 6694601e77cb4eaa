#include "host/runtime/input/FieldScrolling.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/input/FieldScrolling.h"

#include <algorithm>
#include <cmath>

#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/text/UnicodeText.h"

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
    std::size_t first = std::min(characterStartAtOrBefore(view.text(), field.field().firstCharacter), line.end);
    if (shown.farEnd() <= shown.room()) {
        first = 0;
    } else {
        const double caretAlong = shown.along(caret.position);
        if (caretAlong < shown.along(first)) first = std::max(line.begin, std::min(caret.position, line.end));
        first = shown.firstStartWithin(view.text(), first, caretAlong);
        // Text that shrank: no blank room past its far end while characters hide at its start.
        const std::size_t filling = shown.firstStartWithin(view.text(), line.begin, shown.farEnd());
        first = std::min(first, std::max(filling, line.begin));
    }
    if (first == field.field().firstCharacter) return;
    field.setFirstCharacter(first);
}

// A cursor at the very start of a text that shows from its start is in view however the text
// lies, so nothing need be laid out to tell: a note shown anew puts its cursor there.
bool showsCursorAtStart(const FieldObject& field) {
    return field.cursorPosition() <= 0 && field.field().firstLine == 0 && field.field().firstCharacter == 0;
}

// A composition shows in its field where the input method's cursor is, which may be past
// the start though the field's own cursor stands there.
bool showsComposition(const Object& field) {
    return field.form() != nullptr && field.form()->focus() == &field && field.form()->preEdit();
}

void revealNow(Object& object, const TextMeasure& measure) {
    FieldObject* shown = object.as<FieldObject>();
    if (shown == nullptr) return;
    FieldObject& field = *shown;
    if (showsCursorAtStart(field) && !showsComposition(field)) return;
    // The cursor as it shows: in a composition, the input method's.
    const TextView view = TextView::asShown(field, measure);
    const Caret caret = view.marks(field).cursor;
    if (view.scrollsByLines()) revealLine(field, view, view.layout().lineOf(caret));
    if (view.scrollsSideways()) revealSideways(field, view, caret);
}

// What the reveals waiting for one field may hold of its texts before they are settled.
constexpr std::size_t waitingTextBytes = 1 << 20;

// The field as it stood when a reveal was asked for, put in place for the length of one
// reveal and then taken back.
class StoodAsItWas {
public:
    StoodAsItWas(Object& field, Object::WaitingReveals::Reveal& stood) : field_(field), stood_(stood) { swap(); }
    ~StoodAsItWas() { swap(); }
    StoodAsItWas(const StoodAsItWas&) = delete;
    StoodAsItWas& operator=(const StoodAsItWas&) = delete;

private:
    void swap() {
        field_.swapTextForReveal(stood_.text, stood_.cursorPosition, stood_.cursorAtLineEnd);
    }
    Object& field_;
    Object::WaitingReveals::Reveal& stood_;
};

}  // namespace

void settleWaitingReveals(Object& field) {
    if (field.waitingReveals().reveals.empty()) return;
    Object::WaitingReveals waiting = std::move(field.waitingReveals());
    field.waitingReveals() = {};
    for (Object::WaitingReveals::Reveal& reveal : waiting.reveals) {
        const StoodAsItWas stood(field, reveal);
        revealNow(field, *waiting.measure);
    }
}

void keepRevealWaiting(Object& field, std::shared_ptr<const TextMeasure> measure) {
    field.setCursorToReveal(false);
    const FieldObject* shown = field.as<FieldObject>();
    if (shown == nullptr) return;
    Object::WaitingReveals& waiting = field.waitingReveals();
    if (waiting.reveals.empty() && showsCursorAtStart(*shown) && !showsComposition(field)) return;  // in view as it stands
    if (!waiting.reveals.empty() && waiting.measure != measure) settleWaitingReveals(field);
    waiting.measure = std::move(measure);
    waiting.reveals.push_back({field.text(), field.cursorPosition(), field.cursorAtLineEnd()});
    waiting.textBytes += field.text().size();
    if (waiting.textBytes > waitingTextBytes) settleWaitingReveals(field);
}

void revealCursor(Object& field, const TextMeasure& measure) {
    field.setCursorToReveal(false);
    settleWaitingReveals(field);
    revealNow(field, measure);
}

bool scrollByLines(Object& object, const TextMeasure& measure, std::int64_t lines) {
    FieldObject* field = object.as<FieldObject>();
    if (field == nullptr) return false;
    settleWaitingReveals(*field);
    const TextView view(*field, measure);
    if (!view.scrollsByLines()) return false;
    return setFirstLine(*field, view, static_cast<std::int64_t>(view.firstLine()) + lines);
}

bool scrollToLine(Object& object, const TextMeasure& measure, std::int64_t firstLine) {
    FieldObject* field = object.as<FieldObject>();
    if (field == nullptr) return false;
    settleWaitingReveals(*field);
    const TextView view(*field, measure);
    if (!view.scrollsByLines()) return false;
    return setFirstLine(*field, view, firstLine);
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
    settleWaitingReveals(field);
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

bool dragScrollThumb(Object& object, const TextMeasure& measure, double pageY, double grip) {
    FieldObject* field = object.as<FieldObject>();
    if (field == nullptr) return false;  // only a field's memo has a scroll bar
    settleWaitingReveals(*field);
    const TextView view(*field, measure);
    if (!view.scrollBar()) return false;
    const ScrollBar& bar = *view.scrollBar();
    const double travel = bar.track.height - bar.thumb.height;
    if (travel <= 0) return false;
    const double along = std::clamp((pageY - grip - bar.track.y) / travel, 0.0, 1.0);
    return setFirstLine(*field, view, std::lround(along * static_cast<double>(view.lastFirstLine())));
}

}  // namespace host

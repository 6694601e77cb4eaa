#include "host/runtime/objects/TextView.h"
#include "host/runtime/objects/TableFrameObject.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/objects/TextView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/runtime/objects/KeptLayouts.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/text/UnicodeText.h"

namespace host {

namespace {

// The shortest a scroll bar's thumb gets, in form pixels, so that it can still be grasped.
constexpr int shortestThumb = 8;

Rect shiftedDown(Rect rect, std::int32_t twips) {
    rect.y += twips;
    return rect;
}

// A field of a table frame's row template stands in its copy for the current row: that
// copy's offset below the template, in twips.
std::int32_t currentRowOffset(const TableFrameObject& frame, const Object& field) {
    const Object* record = field.parent();
    while (record != nullptr && !record->is(ObjectClass::record)) record = record->parent();
    if (record == nullptr) return 0;
    return (frame.tableFrame().currentRow - frame.tableFrame().topRow) * record->rect().height;
}

const TableFrameObject* frameOf(const Object& object) {
    for (const Object* container = object.parent(); container != nullptr; container = container->parent())
        if (const auto* frame = container->as<TableFrameObject>()) return frame;
    return nullptr;
}

// Where a field last scrolled its text to; a text of another object shows from its start.
std::int32_t firstLineOf(const Object& object) {
    const FieldObject* field = object.as<FieldObject>();
    return field != nullptr ? field->field().firstLine : 0;
}

std::size_t firstCharacterOf(const Object& object) {
    const FieldObject* field = object.as<FieldObject>();
    return field != nullptr ? field->field().firstCharacter : 0;
}

PixelRect withMargins(const PixelRect& ground) {
    return {ground.x + fieldTextMargin, ground.y, ground.width - 2 * fieldTextMargin, ground.height};
}

}  // namespace

bool hasTextView(const Object& object) { return object.is(ObjectClass::field) || object.is(ObjectClass::text); }

TextView::Placement TextView::placementOf(const Object& object, const TextMeasure& measure) {
    Placement placement;
    placement.options.alignment = object.alignment();
    if (const FieldObject* field = object.as<FieldObject>()) {
        const Rect page = object.pageRect();
        if (const TableFrameObject* frame = frameOf(object)) {
            placement.ground = framePixels(shiftedDown(page, currentRowOffset(*frame, object)), 1);
        } else {
            const Rect& edit = field->field().editRect;
            const Rect region = edit.width > 0 ? Rect{page.x + edit.x, page.y + edit.y, edit.width, edit.height} : page;
            placement.ground = framePixels(region, 1).shrunkBy(sunkenEdgeWidth);
        }
        placement.box = withMargins(placement.ground);
        placement.scrollsByLines = field->field().memo;
        placement.scrollsSideways = !field->field().memo;
        placement.centred = !field->field().memo;
        placement.options.wrap = field->field().memo ? TextWrap::words : TextWrap::none;
    } else {
        placement.ground = placement.box = framePixels(object.pageRect(), 1);
        const bool holdsLines = placement.box.height >= 2 * measure.metrics(object.font()).pitch;
        placement.options.wrap = holdsLines ? TextWrap::words : TextWrap::none;
        placement.centred = object.parent() != nullptr && object.parent()->is(ObjectClass::button);
    }
    placement.options.width = placement.box.width;
    return placement;
}

namespace {

// Whether a text has more lines than count however wide its box: one more than its line
// breaks, and a break holds one "\r" or one "\n" or both. Counting stops there, so that a long
// note of many paragraphs is not read to its end.
bool holdsAtLeast(std::string_view text, char character, std::size_t count) {
    std::size_t found = 0;
    for (const char* at = text.data(), *end = text.data() + text.size();
         found < count && (at = static_cast<const char*>(std::memchr(at, character, static_cast<std::size_t>(end - at)))) != nullptr;
         ++at)
        ++found;
    return found >= count;
}

bool hasMoreLinesThan(std::string_view text, std::size_t count) {
    return holdsAtLeast(text, '\r', count) || holdsAtLeast(text, '\n', count);
}

}  // namespace

std::shared_ptr<const TextLayout> TextView::layOut(const Object& object, std::string_view text, const TextMeasure& measure,
                                                   Placement& placement) {
    if (placement.scrollsByLines && placement.box.width > scrollBarWidth) {
        // A memo with more lines than it shows takes its scroll bar and wraps beside it. It is
        // laid out once: beside the bar where its paragraphs alone are more than it shows, or
        // where the layout kept for its text before the edit tells that its lines without the
        // bar are; else without the bar, and beside it only where that proves too long.
        const int shown = std::max(1, placement.box.height / std::max(1, measure.metrics(object.font()).pitch));
        const auto shownLines = static_cast<std::size_t>(shown);
        if (!hasMoreLinesThan(text, shownLines)) {
            std::shared_ptr<const TextLayout> withoutBar =
                keptLayoutWithin(object, text, object.font(), placement.options, measure, shownLines);
            if (withoutBar != nullptr && withoutBar->lineCount() <= shownLines) return withoutBar;
        }
        placement.box.width -= scrollBarWidth;
        placement.options.width = placement.box.width;
        return keptLayoutOf(object, text, object.font(), placement.options, measure);
    }
    std::shared_ptr<const TextLayout> laidOut = keptLayoutOf(object, text, object.font(), placement.options, measure);
    const TextLayout& layout = *laidOut;
    if (placement.scrollsByLines) return laidOut;  // too narrow for a scroll bar
    if (placement.scrollsSideways && placement.options.alignment != TextAlignment::left) {
        bool tooWide = false;
        for (std::size_t line = 0; line < layout.lineCount() && !tooWide; ++line)
            tooWide = layout.line(line).width > placement.box.width;
        if (!tooWide) return laidOut;
        placement.options.alignment = TextAlignment::left;
        return keptLayoutOf(object, text, object.font(), placement.options, measure);
    }
    return laidOut;
}

TextView::TextView(const Object& object, const TextMeasure& measure)
    : TextView(object, measure, placementOf(object, measure), nullptr) {}

TextView TextView::asShown(const Object& object, const TextMeasure& measure) {
    const PreEdit* preEdit = nullptr;
    if (object.form() != nullptr && object.form()->focus() == &object && object.form()->preEdit())
        preEdit = &*object.form()->preEdit();
    return TextView(object, measure, placementOf(object, measure), preEdit);
}

namespace {

// The colour runs of a text after [from, to) gave way to inserted bytes in one colour.
std::vector<ColorRun> runsAround(const std::vector<ColorRun>& runs, std::size_t from, std::size_t to,
                                 std::size_t inserted, Color color) {
    std::vector<ColorRun> around;
    auto keep = [&](std::size_t length, Color runColor) {
        if (length == 0) return;
        if (!around.empty() && around.back().color == runColor) around.back().length += length;
        else around.push_back({length, runColor});
    };
    std::size_t runStart = 0;
    bool insertedYet = false;
    for (const ColorRun& run : runs) {
        const std::size_t runEnd = runStart + run.length;
        keep(std::min(runEnd, from) - std::min(runStart, from), run.color);
        if (!insertedYet && runEnd >= from) {
            keep(inserted, color);
            insertedYet = true;
        }
        keep(std::max(runEnd, to) - std::max(runStart, to), run.color);
        runStart = runEnd;
    }
    if (!insertedYet) keep(inserted, color);
    return around;
}

}  // namespace

void TextView::insertPreEdit(const Object& object, const PreEdit& preEdit) {
    // In place of the selection, where the composition goes once committed.
    const std::string& value = object.text();
    const std::size_t from = std::min(object.selectionBegin(), value.size());
    const std::size_t to = std::clamp(object.selectionEnd(), from, value.size());
    shownText_.reserve(value.size() - (to - from) + preEdit.text.size());
    shownText_.assign(value, 0, from);
    shownText_.append(preEdit.text);
    shownText_.append(value, to);
    shownRuns_ = runsAround(object.colorRuns(), from, to, preEdit.text.size(), object.font().color);
    preEdit_ = ShownPreEdit{from, from + preEdit.text.size(), Caret{from + preEdit.cursor, false}};
}

TextView::TextView(const Object& object, const TextMeasure& measure, Placement placement, const PreEdit* preEdit)
    : valueText_(&object.text()), valueRuns_(&object.colorRuns()), placement_(placement) {
    if (preEdit != nullptr) insertPreEdit(object, *preEdit);
    layout_ = layOut(object, text(), measure, placement_);
    visibleLines_ = std::max(1, placement_.box.height / layout_->pitch());
    if (placement_.scrollsByLines) {
        firstLine_ = std::min(static_cast<std::size_t>(std::max(0, firstLineOf(object))), lastFirstLine());
        if (static_cast<int>(layout_->lineCount()) > visibleLines_) {
            const PixelRect& ground = placement_.ground;
            const PixelRect bar{ground.right() - scrollBarWidth, ground.y, scrollBarWidth, ground.height};
            scrollBar_ = scrollBarParts(bar, firstLine_, visibleLines_, layout_->lineCount());
        }
    }
    const std::size_t firstCharacter = firstCharacterOf(object);
    if (placement_.scrollsSideways && firstCharacter > 0) {
        // Only a text wider than its box scrolls, and never further than its end needs. A line
        // laid out right to left starts at the right and scrolls the other way: the first
        // character in view stands at the right end.
        const TextLayout::Line line = layout_->line(0);
        // Counted in the text that was shown when it scrolled: the value, or the value with a
        // composition in it.
        const std::size_t first = characterStartAtOrBefore(text(), firstCharacter);
        const double firstX = layout_->xOf(first, 0);
        if (line.rightToLeft && line.ordered) {
            if (line.left < 0) scrollX_ = std::min(0.0, firstX - (line.left + line.width));
        } else if (line.left + line.width - placement_.box.width > 0) {
            scrollX_ = std::max(0.0, firstX - line.left);
        }
    }
}

TextMarks TextView::marks(const Object& object) const {
    if (preEdit_) return {0, 0, preEdit_->cursor, preEdit_->begin, preEdit_->end};
    TextMarks marks;
    marks.selectionBegin = object.selectionBegin();
    marks.selectionEnd = object.selectionEnd();
    marks.cursor = Caret{std::min(static_cast<std::size_t>(std::max(0, object.cursorPosition())), object.text().size()),
                         object.cursorAtLineEnd()};
    return marks;
}

std::size_t TextView::lastFirstLine() const {
    const auto shown = static_cast<std::size_t>(visibleLines_);
    return layout_->lineCount() > shown ? layout_->lineCount() - shown : 0;
}

double TextView::lineTop(std::size_t line) const {
    double top = placement_.box.y;
    if (placement_.centred) top += (placement_.box.height - layout_->height()) / 2;
    if (placement_.scrollsByLines) top -= static_cast<double>(firstLine_) * layout_->pitch();
    return top + static_cast<double>(line) * layout_->pitch();
}

Caret TextView::caretAt(double pageX, double pageY) const {
    return layout_->caretAt(pageX - placement_.box.x + scrollX_, pageY - lineTop(0));
}

std::size_t TextView::characterAt(double pageX, double pageY) const {
    return layout_->characterAt(pageX - placement_.box.x + scrollX_, pageY - lineTop(0));
}

ScrollBar scrollBarParts(const PixelRect& bar, std::size_t firstLine, int visibleLines, std::size_t lineCount) {
    ScrollBar parts;
    parts.bar = bar;
    const int arrow = std::min(bar.width, bar.height / 2);
    parts.upArrow = {bar.x, bar.y, bar.width, arrow};
    parts.downArrow = {bar.x, bar.bottom() - arrow, bar.width, arrow};
    parts.track = {bar.x, bar.y + arrow, bar.width, bar.height - 2 * arrow};
    const auto shown = static_cast<std::size_t>(std::max(1, visibleLines));
    if (lineCount <= shown || parts.track.height <= 0) return parts;
    const int track = parts.track.height;
    const int length = std::clamp(static_cast<int>(std::lround(static_cast<double>(track) * static_cast<double>(shown) /
                                                               static_cast<double>(lineCount))),
                                  std::min(shortestThumb, track), track);
    const double travel = track - length;
    const double along = static_cast<double>(std::min(firstLine, lineCount - shown)) / static_cast<double>(lineCount - shown);
    parts.thumb = {bar.x, parts.track.y + static_cast<int>(std::lround(travel * along)), bar.width, length};
    return parts;
}

}  // namespace host

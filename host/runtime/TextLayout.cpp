/*
 * Breaks a text into aligned lines and answers where a caret stands and which caret or character
 * lies at a point. The constructor does all the laying out: it cuts the text into characters,
 * splits these into paragraphs at line breaks, measures each paragraph and then breaks it into
 * lines. Each line gets a run of stops, one per character boundary, and the queries search these
 * runs. Lines must be added in text order, because lines_, firstStop_ and visualOrder_ share one
 * index and a line's stops end where the next line's begin. A wrap's position belongs to two
 * lines, so carets carry a flag that picks one.
 */
#include "host/runtime/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "host/runtime/TextDirection.h"
#include "host/runtime/UnicodeText.h"

namespace host {

namespace {

// Widths are sums of advances: a line that fits exactly must not fail by a rounding error.
constexpr double fitTolerance = 1e-6;

// The pair \r\n is matched as a single character, so it ends one line and leaves no empty line
// between its halves.
bool isLineBreak(std::string_view character) {
    return character == "\r" || character == "\n" || character == "\r\n";
}

// The blanks a wrapped line may hang past its end: space, tab and the ideographic space.
bool isBlank(std::string_view character) {
    return character == " " || character == "\t" || character == "\xE3\x80\x80";
}

// Rounds to whole pixels: an area of 100 and a line of 61 centre at 20. A line wider than the area
// gets a negative left, -10 for a centred line of 120 in 100.
double alignedLeft(TextAlignment alignment, double areaWidth, double lineWidth) {
    switch (alignment) {
    case TextAlignment::center: return std::round((areaWidth - lineWidth) / 2);
    case TextAlignment::right: return std::round(areaWidth - lineWidth);
    case TextAlignment::left: break;
    }
    return 0;
}

// The alignment a paragraph's lines take: a right-to-left paragraph starts at the right.
TextAlignment alignmentIn(TextAlignment alignment, bool rightToLeft) {
    if (!rightToLeft) return alignment;
    if (alignment == TextAlignment::left) return TextAlignment::right;
    if (alignment == TextAlignment::right) return TextAlignment::left;
    return alignment;
}

}  // namespace

TextLayout::TextLayout(std::string_view text, const Font& font, LayoutOptions options, const TextMeasure& measure)
    : options_(options), metrics_(measure.metrics(font)) {
    // lineAt divides by the pitch, so it must not be zero.
    metrics_.pitch = std::max(1, metrics_.pitch);
    starts_ = characterStarts(text);
    const std::size_t count = starts_.size() - 1;
    isBreak_.resize(count);
    isBlank_.resize(count);
    offsetX_.resize(count + 1);
    std::vector<bool> mayBreakBefore(count + 1, false);
    for (std::size_t opportunity : lineBreakOpportunities(text)) {
        // Opportunities are byte offsets and the flags are per character. An offset that falls
        // inside a character matches no start and is dropped, so a line is not broken within a
        // character.
        auto found = std::lower_bound(starts_.begin(), starts_.end(), opportunity);
        if (found != starts_.end() && *found == opportunity) mayBreakBefore[static_cast<std::size_t>(found - starts_.begin())] = true;
    }
    for (std::size_t index = 0; index < count; ++index) {
        const std::string_view character = text.substr(starts_[index], starts_[index + 1] - starts_[index]);
        isBreak_[index] = isLineBreak(character);
        isBlank_[index] = isBlank(character);
    }

    std::size_t first = 0;
    // Runs one past the last character so that the text's end closes a paragraph as a break does.
    // Empty text therefore still gets one line, and "ab\n" gets two, the second empty. The queries
    // rely on there being at least one line.
    for (std::size_t index = 0; index <= count; ++index) {
        if (index < count && !isBreak_[index]) continue;
        const std::string_view paragraphText = text.substr(starts_[first], starts_[index] - starts_[first]);
        // Must come before breakParagraph, whose lines take their positions from the offsets
        // filled in here.
        measureParagraph(paragraphText, font, measure, first, index);
        const Paragraph paragraph{text, font, measure, isRightToLeftParagraph(paragraphText), holdsRightToLeft(paragraphText)};
        breakParagraph(paragraph, first, index, mayBreakBefore);
        if (index == count) break;
        // The line ends before its break; the next begins after it.
        lines_.back().next = starts_[index + 1];
        first = index + 1;
    }
}

// Turns the advances of a paragraph's characters into running offsets in offsetX_. They start
// again at 0 in each paragraph, so only offsets of the same paragraph may be subtracted from each
// other.
void TextLayout::measureParagraph(std::string_view paragraph, const Font& font, const TextMeasure& measure,
                                  std::size_t first, std::size_t last) {
    std::vector<std::size_t> starts;
    starts.reserve(last - first + 1);
    // The measure sees only the paragraph, so the starts are made relative to it; the paragraph's
    // end goes in as a last entry.
    for (std::size_t index = first; index <= last; ++index) starts.push_back(starts_[index] - starts_[first]);
    const std::vector<double> advances = measure.characterAdvances(font, paragraph, starts);
    double x = 0;
    for (std::size_t index = first; index < last; ++index) {
        offsetX_[index] = x;
        const std::size_t at = index - first;
        // A character the measure returned no advance for counts as zero wide.
        x += at < advances.size() ? advances[at] : 0;
    }
    // The offset after the last character gives the right edge of the paragraph's last line. For a
    // paragraph that ends in a break, this is the break character's own slot.
    offsetX_[last] = x;
}

// Lays out the characters [first, last) of one paragraph, which no line break interrupts.
void TextLayout::breakParagraph(const Paragraph& paragraph, std::size_t first, std::size_t last,
                                const std::vector<bool>& mayBreakBefore) {
    // Each character's x counts from the paragraph's start; a line starts at its first one's.
    if (options_.wrap == TextWrap::none) {
        addLine(paragraph, first, last, false);
        return;
    }
    std::size_t lineFirst = first;
    while (true) {
        // The longest run from lineFirst that ends at an opportunity and fits.
        std::size_t fits = lineFirst;
        // Starting one past lineFirst keeps an empty run from counting as a fit. An empty
        // paragraph skips the loop and becomes one empty line below.
        std::size_t index = lineFirst + 1;
        for (; index <= last; ++index) {
            // The paragraph's end counts as a place to stop even when it is not marked as an
            // opportunity.
            if (index < last && !mayBreakBefore[index]) continue;
            // Blanks at the end of the run don't count towards the width. With characters 10 wide
            // and a width of 30, "abc " fits although it measures 40, and "def" starts the next
            // line.
            if (span(lineFirst, withoutTrailingBlanks(lineFirst, index)) > options_.width + fitTolerance) break;
            fits = index;
        }
        if (index > last) {  // the rest of the paragraph fits
            addLine(paragraph, lineFirst, last, false);
            return;
        }
        // Takes at least one character, however narrow the area, so that the loop moves on. With
        // characters 10 wide and a width of 35, the word "abcdefgh" breaks into "abc", "def" and
        // "gh".
        if (fits == lineFirst) {
            // No opportunity fits: the word is wider than the line and breaks inside it.
            fits = lineFirst + 1;
            while (fits < index && span(lineFirst, fits + 1) <= options_.width + fitTolerance) ++fits;
            // Nothing is left for a line below, so this one is not marked as wrapped and no empty
            // line follows it.
            if (fits == last) {  // a last character wider than the line alone
                addLine(paragraph, lineFirst, last, false);
                return;
            }
        }
        addLine(paragraph, lineFirst, fits, true);
        lineFirst = fits;
    }
}

// Stops at first, so a run of nothing but blanks comes out empty.
std::size_t TextLayout::withoutTrailingBlanks(std::size_t first, std::size_t last) const {
    while (last > first && isBlank_[last - 1]) --last;
    return last;
}

// Adds one line with its stops and its entry in visualOrder_. The stops come from the measure's
// shaping where the line holds right-to-left text, otherwise from the offsets in text order.
void TextLayout::addLine(const Paragraph& paragraph, std::size_t first, std::size_t last, bool wrapped) {
    Line line;
    line.begin = starts_[first];
    line.end = starts_[last];
    line.next = starts_[last];
    line.width = span(first, last);
    line.wrapped = wrapped;
    line.rightToLeft = paragraph.rightToLeft;
    // A wrapped line aligns by what shows of it, without the blanks hanging past its end:
    // past its right end, or in a right-to-left paragraph past its left end.
    const double shownWidth = wrapped ? span(first, withoutTrailingBlanks(first, last)) : line.width;
    line.left = alignedLeft(alignmentIn(options_.alignment, paragraph.rightToLeft), options_.width, shownWidth);
    // The origin is the left edge of the whole line, hanging blanks included. In a right-to-left
    // paragraph 100 wide, a line of 60 with 10 of blanks that aligns right has left 50 and origin
    // 40, so the blanks take 40 to 50.
    line.origin = paragraph.rightToLeft ? line.left - (line.width - shownWidth) : line.left;
    // Recorded before any stop is added, since this is the index of the line's first one.
    firstStop_.push_back(stops_.size());
    // In a left-to-right paragraph only those lines that hold right-to-left text themselves are
    // shaped; the others keep the simple order.
    const bool needsOrder =
        paragraph.rightToLeft ||
        (paragraph.holdsRightToLeft && holdsRightToLeft(paragraph.text.substr(line.begin, line.end - line.begin)));
    if (!needsOrder || !addOrderedStops(paragraph, line, first, last)) {
        // Goes up to last itself, so a line has one stop more than it has characters and an empty
        // line still has one. That final stop has no width.
        for (std::size_t index = first; index <= last; ++index) {
            const double x = line.left + offsetX_[index] - offsetX_[first];
            const double right = index < last ? line.left + offsetX_[index + 1] - offsetX_[first] : x;
            stops_.push_back({starts_[index], x, x, right});
        }
        visualOrder_.emplace_back();
    }
    lines_.push_back(line);
}

// Returns false before it changes the line or adds a stop, so addLine can then fill in plain stops
// without leaving half a line behind.
bool TextLayout::addOrderedStops(const Paragraph& paragraph, Line& line, std::size_t first, std::size_t last) {
    std::vector<std::size_t> starts;
    starts.reserve(last - first + 1);
    for (std::size_t index = first; index <= last; ++index) starts.push_back(starts_[index] - line.begin);
    const std::optional<LineShape> shape = paragraph.measure.shapeLine(
        paragraph.font, paragraph.text.substr(line.begin, line.end - line.begin), starts, paragraph.rightToLeft);
    const std::size_t count = starts.size();
    if (!shape || shape->caretX.size() != count || shape->extentLeft.size() != count ||
        shape->extentRight.size() != count || shape->visualOrder.size() != count)
        return false;
    // The entries are used later as indexes into the line's stops, so one out of range rejects the
    // whole shape.
    if (std::any_of(shape->visualOrder.begin(), shape->visualOrder.end(), [&](std::size_t at) { return at >= count; }))
        return false;
    line.ordered = true;
    for (std::size_t at = 0; at < count; ++at)
        stops_.push_back({starts_[first + at], line.origin + shape->caretX[at], line.origin + shape->extentLeft[at],
                          line.origin + shape->extentRight[at]});
    visualOrder_.push_back(shape->visualOrder);
    return true;
}

// The end of a line's run is the first stop of the next line, or the end of stops_ for the last
// line.
std::span<const TextLayout::Stop> TextLayout::stops(std::size_t line) const {
    line = std::min(line, lines_.size() - 1);
    const std::size_t first = firstStop_[line];
    const std::size_t end = line + 1 < lines_.size() ? firstStop_[line + 1] : stops_.size();
    return std::span<const Stop>(stops_).subspan(first, end - first);
}

// Finds the last line that begins at or before the position. If a line wraps at 4, position 4
// gives the lower line, or the upper one when atLineEnd is set.
std::size_t TextLayout::lineOf(Caret caret) const {
    auto after = std::upper_bound(lines_.begin(), lines_.end(), caret.position,
                                  [](std::size_t position, const Line& line) { return position < line.begin; });
    std::size_t line = after == lines_.begin() ? 0 : static_cast<std::size_t>(after - lines_.begin()) - 1;
    // Empty lines share their begin with nothing else, but a wrap's position is also the
    // start of the line below: the caret says which of the two it means.
    if (caret.atLineEnd && line > 0 && lines_[line].begin == caret.position && lines_[line - 1].wrapped) --line;
    return line;
}

double TextLayout::xOf(std::size_t position, std::size_t line) const {
    line = std::min(line, lines_.size() - 1);
    const Line& shown = lines_[line];
    // A position outside the line takes the x of the nearer end, and one inside a character takes
    // that of the next stop.
    position = std::clamp(position, shown.begin, shown.end);
    const std::span<const Stop> onLine = stops(line);
    auto stop = std::lower_bound(onLine.begin(), onLine.end(), position,
                                 [](const Stop& entry, std::size_t at) { return entry.position < at; });
    return stop == onLine.end() ? onLine.back().x : stop->x;
}

Caret TextLayout::caretOnLine(std::size_t line, double x) const {
    line = std::min(line, lines_.size() - 1);
    const std::span<const Stop> onLine = stops(line);
    if (lines_[line].ordered) {
        // Stops stand in no x order: the nearest, the leftmost of equals.
        std::size_t nearest = visualOrder_[line].front();
        for (std::size_t at : visualOrder_[line])
            if (std::abs(onLine[at].x - x) < std::abs(onLine[nearest].x - x)) nearest = at;
        return caretAtStop(line, nearest);
    }
    auto begin = onLine.begin();
    auto end = onLine.end();
    // The first stop right of x, and the one before it: whichever is nearer.
    auto right = std::lower_bound(begin, end, x, [](const Stop& entry, double at) { return entry.x < at; });
    auto nearest = right;
    // Right of all stops the last one wins, and a tie goes to the left: with stops at 10 and 20,
    // an x of 15 gives 10.
    if (right == end) nearest = end - 1;
    else if (right != begin && x - (right - 1)->x <= right->x - x) nearest = right - 1;
    const Line& shown = lines_[line];
    // The flag is set only at the end of a wrapped line, where lineOf would otherwise put the
    // caret on the line below.
    return {nearest->position, shown.wrapped && nearest->position == shown.end};
}

std::size_t TextLayout::lineAt(double y) const {
    if (y < 0) return 0;
    // A y below the text gives the last line, as one above it gives the first.
    return std::min(static_cast<std::size_t>(y / metrics_.pitch), lines_.size() - 1);
}

Caret TextLayout::caretAt(double x, double y) const { return caretOnLine(lineAt(y), x); }

// Finds the character that covers x, whereas caretAt finds the nearest boundary: with stops at 0,
// 10 and 20, an x of 9 gives the character at the first stop here but the caret at the second.
std::size_t TextLayout::characterAt(double x, double y) const {
    const std::size_t line = lineAt(y);
    const std::span<const Stop> onLine = stops(line);
    if (lines_[line].ordered && onLine.size() > 1) {
        // The character whose extent is nearest to x: the one under it where there is one.
        auto distance = [&](const Stop& stop) {
            const double left = std::min(stop.left, stop.right);
            const double right = std::max(stop.left, stop.right);
            // The small addition makes a right edge lose to a neighbour that starts there: between
            // extents 0 to 10 and 10 to 20, an x of 10 picks the second.
            return x < left ? left - x : x >= right ? x - right + 1e-9 : 0.0;
        };
        const Stop* nearest = &onLine.front();
        // Leaves out the line's final stop, which starts no character.
        for (const Stop& stop : onLine.first(onLine.size() - 1))
            if (distance(stop) < distance(*nearest)) nearest = &stop;
        return nearest->position;
    }
    auto begin = onLine.begin();
    auto end = onLine.end();
    // The last stop at or left of x starts the character under it; the line's final stop
    // starts none.
    auto right = std::upper_bound(begin, end, x, [](double at, const Stop& entry) { return at < entry.x; });
    auto stop = right == begin ? begin : right - 1;
    // Past the right end this steps back to the last character. An empty line has only its one
    // stop and keeps it.
    if (stop == end - 1 && stop != begin) --stop;
    return stop->position;
}


std::size_t TextLayout::stopIndexOf(Caret caret, std::size_t line) const {
    const std::span<const Stop> onLine = stops(line);
    const std::size_t position = std::clamp(caret.position, lines_[line].begin, lines_[line].end);
    auto stop = std::lower_bound(onLine.begin(), onLine.end(), position,
                                 [](const Stop& entry, std::size_t at) { return entry.position < at; });
    if (stop == onLine.end()) --stop;
    return static_cast<std::size_t>(stop - onLine.begin());
}

Caret TextLayout::caretAtStop(std::size_t line, std::size_t stop) const {
    const Line& shown = lines_[line];
    const std::size_t position = stops(line)[stop].position;
    return {position, shown.wrapped && position == shown.end};
}

// Moves one stop to the left or right as seen on the line; only the sign of step counts. At the
// line's edge it returns nothing and does not go on to another line.
std::optional<Caret> TextLayout::caretBeside(Caret caret, int step) const {
    const std::size_t line = lineOf(caret);
    const std::size_t count = stops(line).size();
    const std::size_t stop = stopIndexOf(caret, line);
    if (!lines_[line].ordered) {
        if ((step < 0 && stop == 0) || (step > 0 && stop + 1 >= count)) return std::nullopt;
        return caretAtStop(line, step < 0 ? stop - 1 : stop + 1);
    }
    const std::vector<std::size_t>& order = visualOrder_[line];
    // In an ordered line neighbours on screen need not be neighbours in the text, so the step is
    // taken within the visual order.
    const auto at = static_cast<std::size_t>(std::find(order.begin(), order.end(), stop) - order.begin());
    if (at == order.size() || (step < 0 && at == 0) || (step > 0 && at + 1 >= order.size())) return std::nullopt;
    return caretAtStop(line, order[step < 0 ? at - 1 : at + 1]);
}

// Start and end follow the reading direction: an ordered right-to-left line starts at the last
// stop of its visual order, and lineEndCaret mirrors this.
Caret TextLayout::lineStartCaret(std::size_t line) const {
    line = std::min(line, lines_.size() - 1);
    if (!lines_[line].ordered) return caretAtStop(line, 0);
    const std::vector<std::size_t>& order = visualOrder_[line];
    return caretAtStop(line, lines_[line].rightToLeft ? order.back() : order.front());
}

Caret TextLayout::lineEndCaret(std::size_t line) const {
    line = std::min(line, lines_.size() - 1);
    if (!lines_[line].ordered) return caretAtStop(line, stops(line).size() - 1);
    const std::vector<std::size_t>& order = visualOrder_[line];
    return caretAtStop(line, lines_[line].rightToLeft ? order.front() : order.back());
}

}  // namespace host

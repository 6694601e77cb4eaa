#include "host/runtime/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "host/runtime/UnicodeText.h"

namespace host {

namespace {

// Widths are sums of advances: a line that fits exactly must not fail by a rounding error.
constexpr double fitTolerance = 1e-6;

bool isLineBreak(std::string_view character) {
    return character == "\r" || character == "\n" || character == "\r\n";
}

// The blanks a wrapped line may hang past its end: space, tab and the ideographic space.
bool isBlank(std::string_view character) {
    return character == " " || character == "\t" || character == "\xE3\x80\x80";
}

double alignedLeft(TextAlignment alignment, double areaWidth, double lineWidth) {
    switch (alignment) {
    case TextAlignment::center: return std::round((areaWidth - lineWidth) / 2);
    case TextAlignment::right: return std::round(areaWidth - lineWidth);
    case TextAlignment::left: break;
    }
    return 0;
}

}  // namespace

TextLayout::TextLayout(std::string_view text, const Font& font, LayoutOptions options, const TextMeasure& measure)
    : options_(options), metrics_(measure.metrics(font)) {
    metrics_.pitch = std::max(1, metrics_.pitch);
    starts_ = characterStarts(text);
    const std::size_t count = starts_.size() - 1;
    isBreak_.resize(count);
    isBlank_.resize(count);
    offsetX_.resize(count + 1);
    std::vector<bool> mayBreakBefore(count + 1, false);
    for (std::size_t opportunity : lineBreakOpportunities(text)) {
        auto found = std::lower_bound(starts_.begin(), starts_.end(), opportunity);
        if (found != starts_.end() && *found == opportunity) mayBreakBefore[static_cast<std::size_t>(found - starts_.begin())] = true;
    }

    double x = 0;
    for (std::size_t index = 0; index < count; ++index) {
        const std::string_view character = text.substr(starts_[index], starts_[index + 1] - starts_[index]);
        offsetX_[index] = x;
        isBreak_[index] = isLineBreak(character);
        isBlank_[index] = isBlank(character);
        x = isBreak_[index] ? 0 : x + measure.advance(font, character);
    }
    offsetX_[count] = x;

    std::size_t first = 0;
    for (std::size_t index = 0; index <= count; ++index) {
        if (index < count && !isBreak_[index]) continue;
        breakParagraph(first, index, mayBreakBefore);
        if (index == count) break;
        // The line ends before its break; the next begins after it.
        lines_.back().next = starts_[index + 1];
        first = index + 1;
    }
}

// Lays out the characters [first, last) of one paragraph, which no line break interrupts.
void TextLayout::breakParagraph(std::size_t first, std::size_t last, const std::vector<bool>& mayBreakBefore) {
    // Each character's x counts from the paragraph's start; a line starts at its first one's.
    if (options_.wrap == TextWrap::none) {
        addLine(first, last, last, false);
        return;
    }
    std::size_t lineFirst = first;
    while (true) {
        // The longest run from lineFirst that ends at an opportunity and fits.
        std::size_t fits = lineFirst;
        std::size_t index = lineFirst + 1;
        for (; index <= last; ++index) {
            if (index < last && !mayBreakBefore[index]) continue;
            if (span(lineFirst, withoutTrailingBlanks(lineFirst, index)) > options_.width + fitTolerance) break;
            fits = index;
        }
        if (index > last) {  // the rest of the paragraph fits
            addLine(lineFirst, last, last, false);
            return;
        }
        if (fits == lineFirst) {
            // No opportunity fits: the word is wider than the line and breaks inside it.
            fits = lineFirst + 1;
            while (fits < index && span(lineFirst, fits + 1) <= options_.width + fitTolerance) ++fits;
            if (fits == last) {  // a last character wider than the line alone
                addLine(lineFirst, last, last, false);
                return;
            }
        }
        addLine(lineFirst, fits, fits, true);
        lineFirst = fits;
    }
}

std::size_t TextLayout::withoutTrailingBlanks(std::size_t first, std::size_t last) const {
    while (last > first && isBlank_[last - 1]) --last;
    return last;
}

void TextLayout::addLine(std::size_t first, std::size_t last, std::size_t nextFirst, bool wrapped) {
    Line line;
    line.begin = starts_[first];
    line.end = starts_[last];
    line.next = starts_[nextFirst];
    line.width = span(first, last);
    line.wrapped = wrapped;
    // A wrapped line aligns by what shows of it, without the blanks hanging past its end.
    const double shownWidth = wrapped ? span(first, withoutTrailingBlanks(first, last)) : line.width;
    line.left = alignedLeft(options_.alignment, options_.width, shownWidth);
    firstStop_.push_back(stops_.size());
    for (std::size_t index = first; index <= last; ++index)
        stops_.push_back({starts_[index], line.left + offsetX_[index] - offsetX_[first]});
    lines_.push_back(line);
}

std::span<const TextLayout::Stop> TextLayout::stops(std::size_t line) const {
    line = std::min(line, lines_.size() - 1);
    const std::size_t first = firstStop_[line];
    const std::size_t end = line + 1 < lines_.size() ? firstStop_[line + 1] : stops_.size();
    return std::span<const Stop>(stops_).subspan(first, end - first);
}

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
    position = std::clamp(position, shown.begin, shown.end);
    const std::span<const Stop> onLine = stops(line);
    auto stop = std::lower_bound(onLine.begin(), onLine.end(), position,
                                 [](const Stop& entry, std::size_t at) { return entry.position < at; });
    return stop == onLine.end() ? onLine.back().x : stop->x;
}

Caret TextLayout::caretOnLine(std::size_t line, double x) const {
    line = std::min(line, lines_.size() - 1);
    const std::span<const Stop> onLine = stops(line);
    auto begin = onLine.begin();
    auto end = onLine.end();
    // The first stop right of x, and the one before it: whichever is nearer.
    auto right = std::lower_bound(begin, end, x, [](const Stop& entry, double at) { return entry.x < at; });
    auto nearest = right;
    if (right == end) nearest = end - 1;
    else if (right != begin && x - (right - 1)->x <= right->x - x) nearest = right - 1;
    const Line& shown = lines_[line];
    return {nearest->position, shown.wrapped && nearest->position == shown.end};
}

std::size_t TextLayout::lineAt(double y) const {
    if (y < 0) return 0;
    return std::min(static_cast<std::size_t>(y / metrics_.pitch), lines_.size() - 1);
}

Caret TextLayout::caretAt(double x, double y) const { return caretOnLine(lineAt(y), x); }

std::size_t TextLayout::characterAt(double x, double y) const {
    const std::span<const Stop> onLine = stops(lineAt(y));
    auto begin = onLine.begin();
    auto end = onLine.end();
    // The last stop at or left of x starts the character under it; the line's final stop
    // starts none.
    auto right = std::upper_bound(begin, end, x, [](double at, const Stop& entry) { return at < entry.x; });
    auto stop = right == begin ? begin : right - 1;
    if (stop == end - 1 && stop != begin) --stop;
    return stop->position;
}

}  // namespace host

#include "host/runtime/text/TextLayout.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>

#include "host/runtime/text/TextDirection.h"
#include "host/runtime/text/UnicodeText.h"

namespace host {

namespace {

// Widths are sums of advances: a line that fits exactly must not fail by a rounding error.
constexpr double fitTolerance = 1e-6;
// Characters of paragraphs a measure keeps laid out; a paragraph unused over the last
// recentUses layouts of paragraphs goes first when the store is full.
constexpr std::size_t charactersKept = 1'000'000;
constexpr std::uint64_t recentUses = 4096;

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

// The alignment a paragraph's lines take: a right-to-left paragraph starts at the right.
TextAlignment alignmentIn(TextAlignment alignment, bool rightToLeft) {
    if (!rightToLeft) return alignment;
    if (alignment == TextAlignment::left) return TextAlignment::right;
    if (alignment == TextAlignment::right) return TextAlignment::left;
    return alignment;
}

// The end of the line break at offset ("\r", "\n" or "\r\n").
std::size_t afterLineBreak(std::string_view text, std::size_t offset) {
    return offset + (text[offset] == '\r' && offset + 1 < text.size() && text[offset + 1] == '\n' ? 2 : 1);
}

// Where the line break that ends the paragraph at begin stands; the text's size for none.
std::size_t paragraphEnd(std::string_view text, std::size_t begin) {
    const char* from = text.data() + begin;
    const std::size_t length = text.size() - begin;
    const auto* carriageReturn = static_cast<const char*>(std::memchr(from, '\r', length));
    const std::size_t before = carriageReturn != nullptr ? static_cast<std::size_t>(carriageReturn - from) : length;
    const auto* lineFeed = static_cast<const char*>(std::memchr(from, '\n', before));
    return begin + (lineFeed != nullptr ? static_cast<std::size_t>(lineFeed - from) : before);
}

}  // namespace

std::string layoutKeyOf(const Font& font, const LayoutOptions& options) {
    std::string key = font.family;
    key += '\x1F';
    // Numbers by their bits: writing a double out as text costs more than the key is worth.
    key += std::to_string(std::bit_cast<std::uint64_t>(font.size));
    key += font.bold ? 'b' : 'n';
    key += std::to_string(std::bit_cast<std::uint64_t>(options.width));
    key += static_cast<char>('0' + static_cast<int>(options.wrap));
    key += static_cast<char>('0' + static_cast<int>(options.alignment));
    key += '\x1F';
    return key;
}

LayoutKey LayoutKey::of(const Font& font, const LayoutOptions& options) {
    return {font.family, font.size, font.bold, options.width, options.wrap, options.alignment};
}

bool LayoutKey::matches(const Font& font, const LayoutOptions& options) const {
    return std::bit_cast<std::uint64_t>(size) == std::bit_cast<std::uint64_t>(font.size) && bold == font.bold &&
           std::bit_cast<std::uint64_t>(width) == std::bit_cast<std::uint64_t>(options.width) && wrap == options.wrap &&
           alignment == options.alignment && family == font.family;
}

namespace {

// Lays out one paragraph, which no line break interrupts, with places counted from its start.
class ParagraphBuilder {
public:
    using Line = TextLayout::Line;
    using Stop = TextLayout::Stop;

    ParagraphBuilder(std::string_view text, const Font& font, const LayoutOptions& options, const TextMeasure& measure)
        : text_(text), font_(font), options_(options), measure_(measure),
          rightToLeft_(isRightToLeftParagraph(text)), holdsRightToLeft_(rightToLeft_ || holdsRightToLeft(text)) {
        starts_ = characterStarts(text);
        const std::size_t count = starts_.size() - 1;
        isBlank_.resize(count);
        for (std::size_t index = 0; index < count; ++index)
            isBlank_[index] = isBlank(text.substr(starts_[index], starts_[index + 1] - starts_[index]));
        const std::vector<double> advances = measure.characterAdvances(font, text, starts_);
        offsetX_.resize(count + 1);
        double x = 0;
        for (std::size_t index = 0; index < count; ++index) {
            offsetX_[index] = x;
            x += index < advances.size() ? advances[index] : 0;
        }
        offsetX_[count] = x;
    }

    TextLayout::Paragraph build() {
        const std::size_t count = starts_.size() - 1;
        if (options_.wrap == TextWrap::none) {
            addLine(0, count, false);
            return std::move(paragraph_);
        }
        breakLines(0, count, [](std::size_t) { return false; });
        return std::move(paragraph_);
    }

    // Breaks the lines from the line that starts at offset first (a character start) until a
    // line would start where stopBefore says, or a line would need the text past trustedEnd
    // (a window's end, where the text goes on). The lines so far stay in the paragraph built;
    // gives the offset where the next line starts (the end where the text ran out), or none
    // where the window proved too short.
    std::optional<std::size_t> breakFrom(std::size_t first, std::size_t trustedEnd,
                                         const std::function<bool(std::size_t)>& stopBefore) {
        const std::size_t count = starts_.size() - 1;
        const auto firstIndex = static_cast<std::size_t>(std::lower_bound(starts_.begin(), starts_.end(), first) - starts_.begin());
        const auto trusted = static_cast<std::size_t>(std::lower_bound(starts_.begin(), starts_.end(), trustedEnd) - starts_.begin());
        trustedIndex_ = std::min(trusted, count);
        const std::optional<std::size_t> stoppedAt =
            breakLines(firstIndex, count, [&](std::size_t index) { return stopBefore(starts_[index]); });
        if (windowTooShort_) return std::nullopt;
        return starts_[stoppedAt ? *stoppedAt : count];
    }

    TextLayout::Paragraph take() { return std::move(paragraph_); }

private:
    // Whether a line may start at the character of index: the break opportunities are found
    // as far as the lines broken reach, not over the whole window.
    bool mayBreakBefore(std::size_t index) {
        if (!breaks_) {
            breaks_.emplace(text_);
            mayBreakBefore_.assign(starts_.size(), false);
            nextBreak_ = breaks_->next();
        }
        while (nextBreak_ <= starts_[index] && nextBreak_ < text_.size()) {
            while (marked_ < starts_.size() && starts_[marked_] < nextBreak_) ++marked_;
            if (marked_ < starts_.size() && starts_[marked_] == nextBreak_) mayBreakBefore_[marked_] = true;
            nextBreak_ = breaks_->next();
        }
        return mayBreakBefore_[index];
    }

    // Greedy breaking of the characters from lineFirst to last: each line takes the longest
    // run that ends at a break opportunity and fits. Stops before a line whose first
    // character stopBefore names (the index it gives back), or where a line would reach into
    // the untrusted end of a window.
    template <typename StopBefore>
    std::optional<std::size_t> breakLines(std::size_t lineFirst, std::size_t last, const StopBefore& stopBefore) {
        for (bool firstLine = true;; firstLine = false) {
            if (!firstLine && stopBefore(lineFirst)) return lineFirst;
            // The longest run from lineFirst that ends at an opportunity and fits.
            std::size_t fits = lineFirst;
            std::size_t index = lineFirst + 1;
            for (; index <= last; ++index) {
                if (index < last && !mayBreakBefore(index)) {
                    // Past the width on a letter, no later opportunity fits either: a long
                    // word ends the search here, not at its end.
                    if (!isBlank_[index - 1] && span(lineFirst, index) > options_.width + fitTolerance) break;
                    continue;
                }
                if (span(lineFirst, withoutTrailingBlanks(lineFirst, index)) > options_.width + fitTolerance) break;
                fits = index;
            }
            if (index >= trustedIndex_ && trustedIndex_ < last) {
                windowTooShort_ = true;
                return std::nullopt;
            }
            if (index > last) {  // the rest of the paragraph fits
                addLine(lineFirst, last, false);
                return std::nullopt;
            }
            if (fits == lineFirst) {
                // No opportunity fits: the word is wider than the line and breaks inside it.
                fits = lineFirst + 1;
                while (fits < index && span(lineFirst, fits + 1) <= options_.width + fitTolerance) ++fits;
                if (fits == last) {  // a last character wider than the line alone
                    addLine(lineFirst, last, false);
                    return std::nullopt;
                }
            }
            addLine(lineFirst, fits, true);
            lineFirst = fits;
        }
    }

    // The character index after the blanks that end [first, last).
    std::size_t withoutTrailingBlanks(std::size_t first, std::size_t last) const {
        while (last > first && isBlank_[last - 1]) --last;
        return last;
    }
    double span(std::size_t first, std::size_t last) const { return offsetX_[last] - offsetX_[first]; }

    void addLine(std::size_t first, std::size_t last, bool wrapped) {
        Line line;
        line.begin = starts_[first];
        line.end = starts_[last];
        line.next = starts_[last];
        line.width = span(first, last);
        line.wrapped = wrapped;
        line.rightToLeft = rightToLeft_;
        // A wrapped line aligns by what shows of it, without the blanks hanging past its end:
        // past its right end, or in a right-to-left paragraph past its left end.
        const double shownWidth = wrapped ? span(first, withoutTrailingBlanks(first, last)) : line.width;
        line.left = alignedLeft(alignmentIn(options_.alignment, rightToLeft_), options_.width, shownWidth);
        line.origin = rightToLeft_ ? line.left - (line.width - shownWidth) : line.left;
        auto stops = std::make_shared<TextLayout::LineStops>();
        const bool needsOrder =
            rightToLeft_ || (holdsRightToLeft_ && holdsRightToLeft(text_.substr(line.begin, line.end - line.begin)));
        if (!needsOrder || !addOrderedStops(line, first, last, *stops)) {
            stops->stops.reserve(last - first + 1);
            for (std::size_t index = first; index <= last; ++index) {
                const double x = line.left + offsetX_[index] - offsetX_[first];
                const double right = index < last ? line.left + offsetX_[index + 1] - offsetX_[first] : x;
                stops->stops.push_back({starts_[index] - line.begin, x, x, right});
            }
        }
        paragraph_.lines.push_back(line);
        paragraph_.stops.push_back(std::move(stops));
    }

    // A line's stops in the order the measure shows it; false where it orders none.
    bool addOrderedStops(Line& line, std::size_t first, std::size_t last, TextLayout::LineStops& into) {
        std::vector<std::size_t> starts;
        starts.reserve(last - first + 1);
        for (std::size_t index = first; index <= last; ++index) starts.push_back(starts_[index] - line.begin);
        const std::optional<LineShape> shape =
            measure_.shapeLine(font_, text_.substr(line.begin, line.end - line.begin), starts, rightToLeft_);
        const std::size_t count = starts.size();
        if (!shape || shape->caretX.size() != count || shape->extentLeft.size() != count ||
            shape->extentRight.size() != count || shape->visualOrder.size() != count)
            return false;
        if (std::any_of(shape->visualOrder.begin(), shape->visualOrder.end(), [&](std::size_t at) { return at >= count; }))
            return false;
        line.ordered = true;
        for (std::size_t at = 0; at < count; ++at)
            into.stops.push_back({starts_[first + at] - line.begin, line.origin + shape->caretX[at],
                                  line.origin + shape->extentLeft[at], line.origin + shape->extentRight[at]});
        into.visualOrder = shape->visualOrder;
        return true;
    }

    std::string_view text_;
    const Font& font_;
    const LayoutOptions& options_;
    const TextMeasure& measure_;
    bool rightToLeft_;
    bool holdsRightToLeft_;
    // Per character: its start and whether it is a blank, and the running x of its start.
    // Index count is the paragraph's end.
    std::vector<std::size_t> starts_;
    std::vector<bool> isBlank_;
    std::vector<double> offsetX_;
    std::vector<bool> mayBreakBefore_;  // per character: a line may start at it, as far as found
    std::optional<LineBreakFinder> breaks_;
    std::size_t nextBreak_ = 0;  // the first opportunity not yet marked
    std::size_t marked_ = 0;     // the character index the marking has reached
    // Breaking a window: its characters from trustedIndex_ on may break otherwise in the
    // whole text, and a line that reaches them proves the window too short.
    std::size_t trustedIndex_ = std::numeric_limits<std::size_t>::max();
    bool windowTooShort_ = false;
    TextLayout::Paragraph paragraph_;
};

}  // namespace

TextEdit editBetween(std::string_view before, std::string_view after) {
    const std::size_t shorter = std::min(before.size(), after.size());
    // Compared a large block at a time, then a small one: a key changes a character or two of
    // a long text.
    std::size_t prefix = 0;
    for (const std::size_t block : {std::size_t{4096}, std::size_t{64}})
        while (prefix + block <= shorter && std::memcmp(before.data() + prefix, after.data() + prefix, block) == 0)
            prefix += block;
    while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
    std::size_t suffix = 0;
    for (const std::size_t block : {std::size_t{4096}, std::size_t{64}})
        while (suffix + block <= shorter - prefix &&
               std::memcmp(before.data() + before.size() - suffix - block, after.data() + after.size() - suffix - block,
                           block) == 0)
            suffix += block;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) ++suffix;
    // Keep whole characters: the edit starts and ends at character starts of both texts.
    while (prefix > 0 && prefix < after.size() && (static_cast<unsigned char>(after[prefix]) & 0xC0) == 0x80) --prefix;
    while (suffix > 0 && (static_cast<unsigned char>(after[after.size() - suffix]) & 0xC0) == 0x80) --suffix;
    return {prefix, before.size() - suffix, after.size() - suffix};
}

namespace {

// Re-breaking a paragraph after an edit looks this far past the edit before the lines may
// line up with the old ones again (the break opportunities of a text see a few characters
// around them).
constexpr std::size_t realignMargin = 16;
// Paragraphs shorter than this are laid out afresh; and a window reaches at most this far
// back to the start of a word, or on to its end (past it a word is broken by character).
constexpr std::size_t shortestRebroken = 64;
constexpr std::size_t longestWord = 256;
constexpr std::size_t longestCluster = 64;
// A window first reaches this far past the edit, or two of the old paragraph's lines where
// they are longer (the lines usually line up again by then); it is doubled each time it
// proves too short.
constexpr std::size_t firstWindow = 128;
std::size_t firstReach(const TextLayout::Paragraph& old) {
    const std::size_t perLine = old.lines.back().next / old.lines.size();
    return std::max(firstWindow, 2 * perLine);
}

// The paragraph text, laid out after the edit from its old layout: the lines before the one
// above the edit stay, the lines from there are broken again until one starts where an old
// one did past the edit, and the old lines from there on move by the edit's length. None
// where the paragraph must be laid out afresh: right-to-left text (ordered by the measure
// line by line) or a short paragraph.
std::shared_ptr<const TextLayout::Paragraph> rebrokenParagraph(const TextLayout::Paragraph& old, std::string_view text,
                                                               const TextEdit& edit, const Font& font,
                                                               const LayoutOptions& options, const TextMeasure& measure) {
    using Line = TextLayout::Line;
    if (options.wrap != TextWrap::words || text.size() < shortestRebroken || old.lines.empty()) return nullptr;
    if (std::any_of(old.lines.begin(), old.lines.end(), [](const Line& line) { return line.ordered || line.rightToLeft; }))
        return nullptr;
    if (holdsRightToLeft(text.substr(edit.begin, edit.newEnd - edit.begin))) return nullptr;
    auto holding = std::upper_bound(old.lines.begin(), old.lines.end(), edit.begin,
                                    [](std::size_t at, const Line& line) { return at < line.begin; });
    const std::size_t editLine = holding == old.lines.begin() ? 0 : static_cast<std::size_t>(holding - old.lines.begin()) - 1;
    const std::size_t firstRebroken = editLine > 0 ? editLine - 1 : 0;
    const std::size_t restart = old.lines[firstRebroken].begin;
    // The window starts where a word does, so that its words are shaped as the whole
    // paragraph's are; in a word longer than many lines, at the line itself (shaping reaches
    // no further than a cluster there, the measure shaping without kerning or ligatures).
    std::size_t windowStart = restart;
    while (windowStart > 0 && text[windowStart - 1] != ' ' && restart - windowStart < longestWord) --windowStart;
    if (windowStart > 0 && text[windowStart - 1] != ' ') windowStart = restart;

    std::size_t oldFirstKept = old.lines.size();  // the first old line that stays after the re-broken ones
    std::optional<ParagraphBuilder> builder;
    for (std::size_t reach = firstReach(old);; reach *= 2) {
        // The window ends after a blank, or inside a long word at a character start; a
        // window that stops inside the text trusts its breaks only before its last blank, or
        // well before its end inside a word (its last cluster may be cut).
        const std::size_t wanted = std::min(text.size(), edit.newEnd + reach);
        std::size_t windowEnd = wanted;
        while (windowEnd < text.size() && text[windowEnd - 1] != ' ' && windowEnd - wanted < longestWord) ++windowEnd;
        while (windowEnd < text.size() && (static_cast<unsigned char>(text[windowEnd]) & 0xC0) == 0x80) ++windowEnd;
        std::size_t trustedEnd = windowEnd;
        if (windowEnd < text.size()) trustedEnd = text[windowEnd - 1] == ' ' ? windowEnd - 1 : windowEnd - longestCluster;
        builder.emplace(text.substr(windowStart, windowEnd - windowStart), font, options, measure);
        oldFirstKept = old.lines.size();
        const auto realigned = [&](std::size_t at) {
            const std::size_t start = windowStart + at;
            if (start < edit.newEnd + realignMargin) return false;
            const std::size_t oldStart = start - edit.newEnd + edit.oldEnd;
            auto found = std::lower_bound(old.lines.begin(), old.lines.end(), oldStart,
                                          [](const Line& line, std::size_t offset) { return line.begin < offset; });
            if (found == old.lines.end() || found->begin != oldStart) return false;
            oldFirstKept = static_cast<std::size_t>(found - old.lines.begin());
            return true;
        };
        if (builder->breakFrom(restart - windowStart, trustedEnd - windowStart, realigned)) break;
        if (windowEnd == text.size()) return nullptr;  // cannot happen: a whole window trusts its end
    }
    const TextLayout::Paragraph window = builder->take();

    TextLayout::Paragraph paragraph;
    const auto appendLines = [&](const TextLayout::Paragraph& from, std::size_t first, std::size_t last, auto moved) {
        for (std::size_t line = first; line < last; ++line) {
            Line placed = from.lines[line];
            placed.begin = moved(placed.begin);
            placed.end = moved(placed.end);
            placed.next = moved(placed.next);
            paragraph.lines.push_back(placed);
            // Stops count from their line's begin: they move with it as they are.
            paragraph.stops.push_back(from.stops[line]);
        }
    };
    const std::size_t lineCount = firstRebroken + window.lines.size() + (old.lines.size() - oldFirstKept);
    paragraph.lines.reserve(lineCount);
    paragraph.stops.reserve(lineCount);
    appendLines(old, 0, firstRebroken, [](std::size_t at) { return at; });
    appendLines(window, 0, window.lines.size(), [&](std::size_t at) { return at + windowStart; });
    appendLines(old, oldFirstKept, old.lines.size(), [&](std::size_t at) { return at - edit.oldEnd + edit.newEnd; });
    return std::make_shared<const TextLayout::Paragraph>(std::move(paragraph));
}

// A paragraph's layout: the one kept for its text, else its old layout re-broken after the
// edit where one is given and that serves, else a fresh one.
std::shared_ptr<const TextLayout::Paragraph> paragraphLayout(std::string_view text, std::string key, const Font& font,
                                                             const LayoutOptions& options, const TextMeasure& measure,
                                                             const TextLayout::Paragraph* old = nullptr,
                                                             const TextEdit* edit = nullptr) {
    // A long paragraph re-broken from its layout before the edit is not looked up or kept by
    // its text: hashing and copying a long text costs more than the lines the edit touched,
    // and the layout of the text it is in keeps it (KeptLayouts).
    if (old != nullptr && edit != nullptr)
        if (std::shared_ptr<const TextLayout::Paragraph> rebroken = rebrokenParagraph(*old, text, *edit, font, options, measure))
            return rebroken;
    ParagraphLayouts& kept = measure.paragraphLayouts();
    key.append(text);
    if (std::shared_ptr<const TextLayout::Paragraph> found = kept.find(key)) return found;
    auto laidOut = std::make_shared<const TextLayout::Paragraph>(ParagraphBuilder(text, font, options, measure).build());
    kept.keep(std::move(key), laidOut, text.size());
    return laidOut;
}

}  // namespace

std::shared_ptr<const TextLayout::Paragraph> ParagraphLayouts::find(const std::string& key) {
    auto found = kept_.find(key);
    if (found == kept_.end()) return nullptr;
    found->second.lastUse = ++uses_;
    return found->second.paragraph;
}

void ParagraphLayouts::keep(std::string key, std::shared_ptr<const TextLayout::Paragraph> paragraph,
                            std::size_t characters) {
    if (characters_ + characters > charactersKept) makeRoom();
    characters_ += characters;
    Kept& entry = kept_[std::move(key)];
    characters_ -= entry.characters;
    entry = {std::move(paragraph), characters, ++uses_};
}

void ParagraphLayouts::makeRoom() {
    for (auto entry = kept_.begin(); entry != kept_.end();) {
        if (entry->second.lastUse + recentUses < uses_) {
            characters_ -= entry->second.characters;
            entry = kept_.erase(entry);
        } else {
            ++entry;
        }
    }
    if (characters_ > charactersKept / 2) {
        kept_.clear();
        characters_ = 0;
    }
}

TextLayout::TextLayout(std::string_view text, const Font& font, LayoutOptions options, const TextMeasure& measure)
    : options_(options), metrics_(measure.metrics(font)) {
    layOut(text, font, measure, nullptr, std::nullopt);
}

TextLayout::TextLayout(std::string_view text, const Font& font, LayoutOptions options, const TextMeasure& measure,
                       const TextLayout* previous, std::string_view previousText)
    : options_(options), metrics_(measure.metrics(font)) {
    if (previous != nullptr) layOut(text, font, measure, previous, editBetween(previousText, text));
    else layOut(text, font, measure, nullptr, std::nullopt);
}

TextLayout::TextLayout(std::string_view text, const Font& font, LayoutOptions options, const TextMeasure& measure,
                       const TextLayout& previous, const TextEdit& edit)
    : options_(options), metrics_(measure.metrics(font)) {
    layOut(text, font, measure, &previous, edit);
}

std::size_t TextLayout::keepPiecesBefore(const TextLayout& previous, const TextEdit& edit) {
    // The paragraphs that end before the edit begins, but one: the scan starts at the start
    // of a paragraph that is the same in both texts.
    auto touched = std::lower_bound(previous.pieces_.begin(), previous.pieces_.end(), edit.begin,
                                    [](const Piece& piece, std::size_t at) {
                                        return piece.offset + piece.paragraph->lines.back().next < at;
                                    });
    const auto kept = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, touched - previous.pieces_.begin() - 1));
    pieces_.assign(previous.pieces_.begin(), previous.pieces_.begin() + static_cast<std::ptrdiff_t>(kept));
    lineCount_ = kept > 0 ? pieces_.back().firstLine + pieces_.back().paragraph->lines.size() : 0;
    return kept < previous.pieces_.size() ? previous.pieces_[kept].offset : 0;
}

std::size_t TextLayout::linesUntouchedBy(const TextEdit& edit) const {
    // A line break is at most two bytes: a paragraph whose text and breaks lie clear of the
    // edit keeps its text and its place as a paragraph, and so its lines.
    constexpr std::size_t longestBreak = 2;
    const auto firstTouched = std::lower_bound(pieces_.begin(), pieces_.end(), edit.begin, [](const Piece& piece, std::size_t at) {
        const std::size_t length = piece.paragraph->lines.empty() ? 0 : piece.paragraph->lines.back().next;
        return piece.offset + length + longestBreak < at;
    });
    std::size_t before = firstTouched == pieces_.end() ? lineCount_ : firstTouched->firstLine;
    if (firstTouched != pieces_.end() && edit.begin > firstTouched->offset) {
        // In the paragraph the edit begins in, its lines above the edit's line stay but the one
        // just above, which a word of the edited line may join (and one more, as that word may
        // have begun on it): a line breaks where the text from its start tells it to.
        constexpr std::size_t linesThatMayChange = 2;
        const std::vector<Line>& lines = firstTouched->paragraph->lines;
        const std::size_t at = edit.begin - firstTouched->offset;
        const auto linesBefore = static_cast<std::size_t>(
            std::lower_bound(lines.begin(), lines.end(), at, [](const Line& line, std::size_t offset) { return line.next < offset; }) -
            lines.begin());
        before += linesBefore > linesThatMayChange ? linesBefore - linesThatMayChange : 0;
    }
    const auto firstAfter = std::upper_bound(pieces_.begin(), pieces_.end(), edit.oldEnd + longestBreak,
                                             [](std::size_t at, const Piece& piece) { return at < piece.offset; });
    const std::size_t after = firstAfter == pieces_.end() ? 0 : lineCount_ - firstAfter->firstLine;
    return before + after;
}

bool TextLayout::keepPiecesAfter(const TextLayout& previous, const TextEdit& edit, std::size_t begin) {
    const std::size_t oldOffset = begin - edit.newEnd + edit.oldEnd;
    auto from = std::lower_bound(previous.pieces_.begin(), previous.pieces_.end(), oldOffset,
                                 [](const Piece& piece, std::size_t at) { return piece.offset < at; });
    if (from == previous.pieces_.end() || from->offset != oldOffset) return false;
    const std::size_t firstLine = from->firstLine;
    for (auto piece = from; piece != previous.pieces_.end(); ++piece)
        pieces_.push_back({piece->paragraph, piece->offset - edit.oldEnd + edit.newEnd, piece->firstLine - firstLine + lineCount_});
    lineCount_ += previous.lineCount_ - firstLine;
    return true;
}

void TextLayout::layOut(std::string_view text, const Font& font, const TextMeasure& measure, const TextLayout* previous,
                        std::optional<TextEdit> edit) {
    metrics_.pitch = std::max(1, metrics_.pitch);
    const std::string keyPrefix = layoutKeyOf(font, options_);
    pieces_.reserve(previous != nullptr ? previous->pieces_.size() + 1 : 1);
    // Paragraphs the edit did not reach are taken as they were, without looking at their text.
    std::size_t begin = previous != nullptr && edit ? keepPiecesBefore(*previous, *edit) : 0;
    while (true) {
        if (previous != nullptr && edit && begin > edit->newEnd && keepPiecesAfter(*previous, *edit, begin)) return;
        const std::size_t end = paragraphEnd(text, begin);
        // The previous text's paragraph at an offset, of a length; none if it has none there.
        const auto previousParagraph = [&](std::size_t offset, std::size_t length) -> std::shared_ptr<const Paragraph> {
            auto piece = std::lower_bound(previous->pieces_.begin(), previous->pieces_.end(), offset,
                                          [](const Piece& kept, std::size_t at) { return kept.offset < at; });
            if (piece == previous->pieces_.end() || piece->offset != offset || piece->paragraph->lines.empty() ||
                piece->paragraph->lines.back().next != length)
                return nullptr;
            return piece->paragraph;
        };
        std::shared_ptr<const Paragraph> laidOut;
        if (edit && end < edit->begin) {
            laidOut = previousParagraph(begin, end - begin);  // before the edit: as it was
        } else if (edit && begin > edit->newEnd) {
            laidOut = previousParagraph(begin - edit->newEnd + edit->oldEnd, end - begin);  // after it: moved
        }
        if (laidOut == nullptr) {
            // The paragraph the edit lies in, where it was one paragraph before it too.
            std::shared_ptr<const Paragraph> old;
            TextEdit inParagraph;
            if (edit && begin <= edit->begin && edit->newEnd <= end) {
                old = previousParagraph(begin, end - begin + edit->oldEnd - edit->newEnd);
                inParagraph = {edit->begin - begin, edit->oldEnd - begin, edit->newEnd - begin};
            }
            laidOut = paragraphLayout(text.substr(begin, end - begin), keyPrefix, font, options_, measure, old.get(),
                                      old != nullptr ? &inParagraph : nullptr);
        }
        const std::size_t lines = laidOut->lines.size();
        pieces_.push_back({std::move(laidOut), begin, lineCount_});
        lineCount_ += lines;
        if (end == text.size()) break;
        // The line ends before its break; the next begins after it.
        begin = afterLineBreak(text, end);
    }
}

std::size_t TextLayout::pieceOfLine(std::size_t line) const {
    auto after = std::upper_bound(pieces_.begin(), pieces_.end(), line,
                                  [](std::size_t at, const Piece& piece) { return at < piece.firstLine; });
    return after == pieces_.begin() ? 0 : static_cast<std::size_t>(after - pieces_.begin()) - 1;
}

TextLayout::Line TextLayout::line(std::size_t index) const {
    index = std::min(index, lineCount_ - 1);
    const std::size_t at = pieceOfLine(index);
    const Piece& piece = pieces_[at];
    const std::size_t inParagraph = index - piece.firstLine;
    Line placed = piece.paragraph->lines[inParagraph];
    placed.begin += piece.offset;
    placed.end += piece.offset;
    placed.next += piece.offset;
    // A paragraph's last line goes on after its line break, where the next paragraph begins.
    if (inParagraph + 1 == piece.paragraph->lines.size() && at + 1 < pieces_.size()) placed.next = pieces_[at + 1].offset;
    return placed;
}

std::span<const TextLayout::Stop> TextLayout::paragraphStops(std::size_t line) const {
    return paragraphOf(line).stops[lineInParagraph(line)]->stops;
}

std::vector<TextLayout::Stop> TextLayout::stops(std::size_t line) const {
    line = std::min(line, lineCount_ - 1);
    const std::size_t offset = this->line(line).begin;
    std::vector<Stop> placed(paragraphStops(line).begin(), paragraphStops(line).end());
    for (Stop& stop : placed) stop.position += offset;
    return placed;
}

std::size_t TextLayout::lineOf(Caret caret) const {
    // The paragraph that holds the position, then its line.
    auto afterPiece = std::upper_bound(pieces_.begin(), pieces_.end(), caret.position,
                                       [](std::size_t position, const Piece& piece) { return position < piece.offset; });
    const Piece& piece = afterPiece == pieces_.begin() ? pieces_.front() : *(afterPiece - 1);
    const std::vector<Line>& lines = piece.paragraph->lines;
    const std::size_t position = caret.position >= piece.offset ? caret.position - piece.offset : 0;
    auto after = std::upper_bound(lines.begin(), lines.end(), position,
                                  [](std::size_t at, const Line& line) { return at < line.begin; });
    std::size_t line = piece.firstLine + (after == lines.begin() ? 0 : static_cast<std::size_t>(after - lines.begin()) - 1);
    // Empty lines share their begin with nothing else, but a wrap's position is also the
    // start of the line below: the caret says which of the two it means.
    if (caret.atLineEnd && line > 0 && this->line(line).begin == caret.position && this->line(line - 1).wrapped) --line;
    return line;
}

double TextLayout::xOf(std::size_t position, std::size_t line) const {
    line = std::min(line, lineCount_ - 1);
    const Line shown = this->line(line);
    position = std::clamp(position, shown.begin, shown.end) - shown.begin;
    const std::span<const Stop> onLine = paragraphStops(line);
    auto stop = std::lower_bound(onLine.begin(), onLine.end(), position,
                                 [](const Stop& entry, std::size_t at) { return entry.position < at; });
    return stop == onLine.end() ? onLine.back().x : stop->x;
}

Caret TextLayout::caretOnLine(std::size_t line, double x) const {
    line = std::min(line, lineCount_ - 1);
    const std::span<const Stop> onLine = paragraphStops(line);
    if (this->line(line).ordered) {
        // Stops stand in no x order: the nearest, the leftmost of equals.
        const std::vector<std::size_t>& order = visualOrderOf(line);
        std::size_t nearest = order.front();
        for (std::size_t at : order)
            if (std::abs(onLine[at].x - x) < std::abs(onLine[nearest].x - x)) nearest = at;
        return caretAtStop(line, nearest);
    }
    auto begin = onLine.begin();
    auto end = onLine.end();
    // The first stop right of x, and the one before it: whichever is nearer.
    auto right = std::lower_bound(begin, end, x, [](const Stop& entry, double at) { return entry.x < at; });
    auto nearest = right;
    if (right == end) nearest = end - 1;
    else if (right != begin && x - (right - 1)->x <= right->x - x) nearest = right - 1;
    return caretAtStop(line, static_cast<std::size_t>(nearest - begin));
}

std::size_t TextLayout::lineAt(double y) const {
    if (y < 0) return 0;
    return std::min(static_cast<std::size_t>(y / metrics_.pitch), lineCount_ - 1);
}

Caret TextLayout::caretAt(double x, double y) const { return caretOnLine(lineAt(y), x); }

std::size_t TextLayout::characterAt(double x, double y) const {
    const std::size_t line = lineAt(y);
    const Line shown = this->line(line);
    const std::size_t offset = shown.begin;
    const std::span<const Stop> onLine = paragraphStops(line);
    if (shown.ordered && onLine.size() > 1) {
        // The character whose extent is nearest to x: the one under it where there is one.
        auto distance = [&](const Stop& stop) {
            const double left = std::min(stop.left, stop.right);
            const double right = std::max(stop.left, stop.right);
            return x < left ? left - x : x >= right ? x - right + 1e-9 : 0.0;
        };
        const Stop* nearest = &onLine.front();
        for (const Stop& stop : onLine.first(onLine.size() - 1))
            if (distance(stop) < distance(*nearest)) nearest = &stop;
        return offset + nearest->position;
    }
    auto begin = onLine.begin();
    auto end = onLine.end();
    // The last stop at or left of x starts the character under it; the line's final stop
    // starts none.
    auto right = std::upper_bound(begin, end, x, [](double at, const Stop& entry) { return at < entry.x; });
    auto stop = right == begin ? begin : right - 1;
    if (stop == end - 1 && stop != begin) --stop;
    return offset + stop->position;
}

std::size_t TextLayout::stopIndexOf(Caret caret, std::size_t line) const {
    const std::span<const Stop> onLine = paragraphStops(line);
    const Line shown = this->line(line);
    const std::size_t position = std::clamp(caret.position, shown.begin, shown.end) - shown.begin;
    auto stop = std::lower_bound(onLine.begin(), onLine.end(), position,
                                 [](const Stop& entry, std::size_t at) { return entry.position < at; });
    if (stop == onLine.end()) --stop;
    return static_cast<std::size_t>(stop - onLine.begin());
}

Caret TextLayout::caretAtStop(std::size_t line, std::size_t stop) const {
    const Line shown = this->line(line);
    const std::size_t position = shown.begin + paragraphStops(line)[stop].position;
    return {position, shown.wrapped && position == shown.end};
}

std::optional<Caret> TextLayout::caretBeside(Caret caret, int step) const {
    const std::size_t line = lineOf(caret);
    const std::size_t count = paragraphStops(line).size();
    const std::size_t stop = stopIndexOf(caret, line);
    if (!this->line(line).ordered) {
        if ((step < 0 && stop == 0) || (step > 0 && stop + 1 >= count)) return std::nullopt;
        return caretAtStop(line, step < 0 ? stop - 1 : stop + 1);
    }
    const std::vector<std::size_t>& order = visualOrderOf(line);
    const auto at = static_cast<std::size_t>(std::find(order.begin(), order.end(), stop) - order.begin());
    if (at == order.size() || (step < 0 && at == 0) || (step > 0 && at + 1 >= order.size())) return std::nullopt;
    return caretAtStop(line, order[step < 0 ? at - 1 : at + 1]);
}

Caret TextLayout::lineStartCaret(std::size_t line) const {
    line = std::min(line, lineCount_ - 1);
    const Line shown = this->line(line);
    if (!shown.ordered) return caretAtStop(line, 0);
    const std::vector<std::size_t>& order = visualOrderOf(line);
    return caretAtStop(line, shown.rightToLeft ? order.back() : order.front());
}

Caret TextLayout::lineEndCaret(std::size_t line) const {
    line = std::min(line, lineCount_ - 1);
    const Line shown = this->line(line);
    if (!shown.ordered) return caretAtStop(line, paragraphStops(line).size() - 1);
    const std::vector<std::size_t>& order = visualOrderOf(line);
    return caretAtStop(line, shown.rightToLeft ? order.front() : order.back());
}

}  // namespace host

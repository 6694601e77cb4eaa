// Line-break opportunities, found a stretch at a time as far as a layout asks for them.

#include <algorithm>
#include <memory>
#include <vector>

#include "host/runtime/UnicodeText.h"
#include "host/runtime/UnicodeTextAttributes.h"

namespace host {

namespace {

// A search reads at least this much text at a time, on to the next cut.
constexpr std::size_t shortestStretch = 64;

bool isDigit(char byte) { return byte >= '0' && byte <= '9'; }
bool isAsciiLetterOrDigit(char byte) { return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || isDigit(byte); }
bool isSeparator(char byte) { return byte == ',' || byte == '.' || byte == ';' || byte == ':'; }
bool isSentenceEnd(char byte) { return byte == '!' || byte == '?'; }
bool isQuote(char byte) { return byte == '\'' || byte == '"'; }
// Prose of ASCII letters and digits, blanks, the common punctuation, quotes, hyphens and
// parentheses: where a line may break in it follows from the characters beside the place and
// a few before it, and needs no attributes.
bool isPlainProse(char byte) {
    return isAsciiLetterOrDigit(byte) || byte == ' ' || isSeparator(byte) || isSentenceEnd(byte) || isQuote(byte) ||
           byte == '-' || byte == '(' || byte == ')';
}
bool isIdeograph(char32_t codePoint) { return codePoint >= 0x4E00 && codePoint <= 0x9FFF; }

// Where a search may end its stretch, the opportunities on each side of the place found the
// same from each side alone: inside a run of letters and digits (no opportunity there),
// between two ideographs and after a line break (an opportunity there).
enum class LineCut { none, withoutBreak, withBreak };

LineCut lineCutAt(std::string_view text, std::size_t offset) {
    const char before = text[offset - 1];
    const char after = text[offset];
    if (isAsciiLetterOrDigit(before) && isAsciiLetterOrDigit(after)) return LineCut::withoutBreak;
    if (before == '\n' || (before == '\r' && after != '\n')) return LineCut::withBreak;
    if ((static_cast<unsigned char>(after) & 0xC0) == 0x80) return LineCut::none;
    const bool ideographs = isIdeograph(codePointAt(text, codePointBefore(text, offset)).value) &&
                            isIdeograph(codePointAt(text, offset).value);
    return ideographs ? LineCut::withBreak : LineCut::none;
}

// Whether a line may break in prose before the character at offset. After blanks it may,
// but where a parenthesis opened before them, or a quote stands before them and a parenthesis
// opens after; nothing breaks after a quote or an opening parenthesis, nor before a blank,
// punctuation, a quote, a hyphen or a closing parenthesis. A letter starts a line after a
// hyphen, "!" or "?"; a digit after "!" or "?", or after separators that no digit stands
// before (after one they are a number's: "3.5"); an opening parenthesis after punctuation.
bool mayBreakInProseBefore(std::string_view text, std::size_t offset) {
    const char before = text[offset - 1];
    const char at = text[offset];
    if (before == ' ') {
        if (at == ' ' || isSeparator(at) || isSentenceEnd(at) || at == ')') return false;
        std::size_t blanks = offset - 1;
        while (blanks > 0 && text[blanks - 1] == ' ') --blanks;
        if (blanks == 0) return true;
        const char opening = text[blanks - 1];
        return opening != '(' && !(at == '(' && isQuote(opening));
    }
    if (isQuote(before) || before == '(') return false;
    if (at == '(') return !isAsciiLetterOrDigit(before);
    if (isSentenceEnd(before)) return isAsciiLetterOrDigit(at);
    if (before == '-') return isAsciiLetterOrDigit(at) && !isDigit(at);
    if (isSeparator(before) && isDigit(at)) {
        std::size_t separators = offset - 1;
        while (separators > 0 && isSeparator(text[separators - 1])) --separators;
        return separators == 0 || !isDigit(text[separators - 1]);
    }
    return false;
}

void addPlainProseBreaks(std::string_view text, std::size_t begin, std::size_t end, std::vector<std::size_t>& into) {
    for (std::size_t offset = begin + 1; offset < end; ++offset)
        if (mayBreakInProseBefore(text, offset)) into.push_back(offset);
}

void addPangoBreaks(std::string_view text, std::size_t begin, std::size_t end, std::vector<std::size_t>& into) {
    StretchAttributes& attributes = stretchAttributes();
    attributes.find(text, begin, end);
    // Not the stretch's ends: its start is no opportunity of the text, its end is the cut's.
    for (std::size_t position = 1; position + 1 < attributes.positions(); ++position)
        if (attributes.at(position).is_line_break) into.push_back(attributes.offsetOf(position));
}

}  // namespace

struct LineBreakFinder::State {
    std::string_view text;
    std::vector<std::size_t> found;  // the opportunities of the stretch read last
    std::size_t given = 0;           // how many of them were given
    std::size_t stretchEnd = 0;      // where the next stretch begins

    void readNextStretch() {
        const std::size_t begin = stretchEnd;
        std::size_t end = std::min(text.size(), begin + shortestStretch);
        while (end < text.size() && lineCutAt(text, end) == LineCut::none) ++end;
        found.clear();
        given = 0;
        const bool plain = std::all_of(text.begin() + static_cast<std::ptrdiff_t>(begin),
                                       text.begin() + static_cast<std::ptrdiff_t>(end), isPlainProse);
        if (plain) {
            addPlainProseBreaks(text, begin, end, found);
        } else {
            addPangoBreaks(text, begin, end, found);
        }
        if (end < text.size() && lineCutAt(text, end) == LineCut::withBreak) found.push_back(end);
        stretchEnd = end;
    }
};

LineBreakFinder::LineBreakFinder(std::string_view text) : state_(std::make_unique<State>()) { state_->text = text; }

LineBreakFinder::~LineBreakFinder() = default;
LineBreakFinder::LineBreakFinder(LineBreakFinder&&) noexcept = default;
LineBreakFinder& LineBreakFinder::operator=(LineBreakFinder&&) noexcept = default;

std::size_t LineBreakFinder::next() {
    State& state = *state_;
    while (state.given == state.found.size()) {
        if (state.stretchEnd >= state.text.size()) return state.text.size();
        state.readNextStretch();
    }
    return state.found[state.given++];
}

std::vector<std::size_t> lineBreakOpportunities(std::string_view text) {
    std::vector<std::size_t> opportunities;
    LineBreakFinder finder(text);
    do {
        opportunities.push_back(finder.next());
    } while (opportunities.back() != text.size());
    return opportunities;
}

}  // namespace host

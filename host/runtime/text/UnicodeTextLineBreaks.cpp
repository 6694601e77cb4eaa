// Line-break opportunities, found a stretch at a time as far as a layout asks for them.

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "host/runtime/text/UnicodeText.h"
#include "host/runtime/text/UnicodeTextAttributes.h"

namespace host {

namespace {

// A search reads at least this much text at a time, on to the next cut.
constexpr std::size_t shortestStretch = 64;

bool isDigit(char byte) { return byte >= '0' && byte <= '9'; }
bool isAsciiLetterOrDigit(char byte) { return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || isDigit(byte); }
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

// Prose: letters (ASCII and the accented Latin ones), digits, blanks, the common punctuation,
// quotes, hyphens and parentheses. Where a line may break in it follows from the characters
// beside the place and a few before it, and needs no attributes.
enum class Prose { letter, digit, blank, separator, sentenceEnd, quote, hyphen, opening, closing, other };

constexpr std::array<Prose, 128> asciiProse = [] {
    std::array<Prose, 128> classes{};
    classes.fill(Prose::other);
    for (char letter = 'a'; letter <= 'z'; ++letter) classes[static_cast<std::size_t>(letter)] = Prose::letter;
    for (char letter = 'A'; letter <= 'Z'; ++letter) classes[static_cast<std::size_t>(letter)] = Prose::letter;
    for (char digit = '0'; digit <= '9'; ++digit) classes[static_cast<std::size_t>(digit)] = Prose::digit;
    classes[' '] = Prose::blank;
    for (char separator : {',', '.', ';', ':'}) classes[static_cast<std::size_t>(separator)] = Prose::separator;
    classes['!'] = classes['?'] = Prose::sentenceEnd;
    classes['\''] = classes['"'] = Prose::quote;
    classes['-'] = Prose::hyphen;
    classes['('] = Prose::opening;
    classes[')'] = Prose::closing;
    return classes;
}();

Prose proseOf(char32_t codePoint) {
    if (codePoint < 0x80) return asciiProse[codePoint];
    // À to ɏ but for × and ÷: letters that break as ASCII letters do.
    if (codePoint >= 0xC0 && codePoint <= 0x24F && codePoint != 0xD7 && codePoint != 0xF7) return Prose::letter;
    return Prose::other;
}

// The prose class of the character at offset, and of the one before it (ASCII read as it is).
Prose proseAt(std::string_view text, std::size_t offset) {
    const auto byte = static_cast<unsigned char>(text[offset]);
    return byte < 0x80 ? asciiProse[byte] : proseOf(codePointAt(text, offset).value);
}
Prose proseBefore(std::string_view text, std::size_t offset) {
    const auto byte = static_cast<unsigned char>(text[offset - 1]);
    return byte < 0x80 ? asciiProse[byte] : proseOf(codePointAt(text, codePointBefore(text, offset)).value);
}
std::size_t characterLength(std::string_view text, std::size_t offset) {
    return static_cast<unsigned char>(text[offset]) < 0x80 ? 1 : codePointAt(text, offset).length;
}

// Whether a line may break in prose before the character at offset (of class at, after one of
// class before). After blanks it may,
// but where a parenthesis opened before them, or a quote stands before them and a parenthesis
// opens after; nothing breaks after a quote or an opening parenthesis, nor before a blank,
// punctuation, a quote, a hyphen or a closing parenthesis. A letter starts a line after a
// hyphen, "!" or "?"; a digit after "!" or "?", or after separators that no digit stands
// before (after one they are a number's: "3.5"); an opening parenthesis after punctuation.
bool mayBreakInProseBefore(std::string_view text, std::size_t offset, Prose before, Prose at) {
    const bool startsWord = at == Prose::letter || at == Prose::digit;
    if (startsWord && (before == Prose::letter || before == Prose::digit)) return false;  // inside a word
    if (before == Prose::blank) {
        if (at == Prose::blank || at == Prose::separator || at == Prose::sentenceEnd || at == Prose::closing) return false;
        std::size_t blanks = offset - 1;
        while (blanks > 0 && text[blanks - 1] == ' ') --blanks;
        if (blanks == 0) return true;
        const Prose opening = proseBefore(text, blanks);
        return opening != Prose::opening && !(at == Prose::opening && opening == Prose::quote);
    }
    if (before == Prose::quote || before == Prose::opening) return false;
    if (at == Prose::opening) return before != Prose::letter && before != Prose::digit;
    if (before == Prose::sentenceEnd) return startsWord;
    if (before == Prose::hyphen) return at == Prose::letter;
    if (before == Prose::separator && at == Prose::digit) {
        std::size_t separators = offset - 1;
        while (separators > 0 && proseBefore(text, separators) == Prose::separator) --separators;
        return separators == 0 || proseBefore(text, separators) != Prose::digit;
    }
    return false;
}

// The breaks of text[begin, end) where it is all prose; false, and none added, where it is not.
bool addPlainProseBreaks(std::string_view text, std::size_t begin, std::size_t end, std::vector<std::size_t>& into) {
    const std::size_t had = into.size();
    Prose before = proseAt(text, begin);
    if (before == Prose::other) return false;
    for (std::size_t offset = begin + characterLength(text, begin); offset < end; offset += characterLength(text, offset)) {
        const Prose at = proseAt(text, offset);
        if (at == Prose::other) {
            into.resize(had);
            return false;
        }
        if (mayBreakInProseBefore(text, offset, before, at)) into.push_back(offset);
        before = at;
    }
    return true;
}

void addPangoBreaks(std::string_view text, std::size_t begin, std::size_t end, std::vector<std::size_t>& into) {
    StretchAttributes& attributes = stretchAttributes();
    attributes.find(text, begin, end);
    // Not the stretch's ends: its start is no opportunity of the text, its end is the cut's.
    // Nor inside a character: Pango lets a line break before an emoji modifier that follows
    // no emoji, which joins the letter before it.
    for (std::size_t position = 1; position + 1 < attributes.positions(); ++position) {
        const PangoLogAttr& at = attributes.at(position);
        if (at.is_line_break && at.is_cursor_position) into.push_back(attributes.offsetOf(position));
    }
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
        if (!addPlainProseBreaks(text, begin, end, found)) addPangoBreaks(text, begin, end, found);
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

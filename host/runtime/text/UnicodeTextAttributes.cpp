#include "host/runtime/text/UnicodeTextAttributes.h"

#include <algorithm>

namespace host {

namespace {

// Storage kept between questions, in positions: a stretch of a long pasted text leaves no
// more than this behind once a shorter one is asked about.
constexpr std::size_t positionsKept = 4096;

}  // namespace

void StretchAttributes::find(std::string_view text, std::size_t begin, std::size_t end) {
    offsets_.clear();
    if (offsets_.capacity() > positionsKept && end - begin < positionsKept) {
        offsets_.shrink_to_fit();
        attributes_.clear();
        attributes_.shrink_to_fit();
    }
    for (std::size_t offset = begin; offset < end;) {
        offsets_.push_back(offset);
        const std::size_t length = codePointAt(text, offset).length;
        offset += length == 0 ? 1 : length;
    }
    offsets_.push_back(end);
    attributes_.assign(offsets_.size(), PangoLogAttr{});
    if (!g_utf8_validate_len(text.data() + begin, end - begin, nullptr)) {
        // Pango reads only UTF-8: a broken stretch (texts are repaired on their way in, so
        // only a caller's own can be) is taken a code point for a character and a word.
        for (PangoLogAttr& attributes : attributes_) {
            attributes.is_cursor_position = 1;
            attributes.is_word_boundary = 1;
            attributes.is_word_start = 1;
        }
        return;
    }
    // The language the host's layouts draw in (their context's): Pango tailors the breaks of
    // some scripts by it.
    pango_get_log_attrs(text.data() + begin, static_cast<int>(end - begin), -1, pango_language_get_default(),
                        attributes_.data(), static_cast<int>(attributes_.size()));
    joinConjuncts(text);
}

namespace {

// Consonants that a virama joins into a conjunct, in the scripts whose conjuncts are one
// character (Devanagari, Bengali, Gujarati, Oriya, Telugu, Malayalam).
bool isConjunctConsonant(char32_t codePoint) {
    struct Range {
        char32_t first;
        char32_t last;
    };
    static constexpr Range ranges[] = {
        {0x0915, 0x0939}, {0x0958, 0x095F}, {0x0978, 0x097F},                                      // Devanagari
        {0x0995, 0x09A8}, {0x09AA, 0x09B0}, {0x09B2, 0x09B2}, {0x09B6, 0x09B9}, {0x09DC, 0x09DD},  // Bengali
        {0x09DF, 0x09DF}, {0x09F0, 0x09F1},
        {0x0A95, 0x0AA8}, {0x0AAA, 0x0AB0}, {0x0AB2, 0x0AB3}, {0x0AB5, 0x0AB9}, {0x0AF9, 0x0AF9},  // Gujarati
        {0x0B15, 0x0B28}, {0x0B2A, 0x0B30}, {0x0B32, 0x0B33}, {0x0B35, 0x0B39}, {0x0B5C, 0x0B5D},  // Oriya
        {0x0B5F, 0x0B5F}, {0x0B71, 0x0B71},
        {0x0C15, 0x0C28}, {0x0C2A, 0x0C39}, {0x0C58, 0x0C5A},                                      // Telugu
        {0x0D15, 0x0D3A},                                                                          // Malayalam
    };
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [&](const Range& range) { return codePoint >= range.first && codePoint <= range.last; });
}

bool isVirama(char32_t codePoint) {
    return codePoint == 0x094D || codePoint == 0x09CD || codePoint == 0x0ACD || codePoint == 0x0B4D ||
           codePoint == 0x0C4D || codePoint == 0x0D4D;
}

// What may stand between a virama and the consonants it joins: a nukta or another mark, a joiner.
bool isConjunctExtension(char32_t codePoint) {
    return codePoint == 0x200D || g_unichar_type(codePoint) == G_UNICODE_NON_SPACING_MARK;
}

}  // namespace

// A consonant after a virama (and any marks) that follows a consonant continues the conjunct:
// क्ष is one character, as the Unicode rules have it since 15.1 and as it is drawn, one glyph.
// The Pango this builds against stops the caret between its consonants.
void StretchAttributes::joinConjuncts(std::string_view text) {
    for (std::size_t position = 1; position + 1 < offsets_.size(); ++position) {
        if (!attributes_[position].is_cursor_position || !isConjunctConsonant(codePointAt(text, offsets_[position]).value))
            continue;
        bool linked = false;
        for (std::size_t before = position; before-- > 0;) {
            const char32_t codePoint = codePointAt(text, offsets_[before]).value;
            if (isVirama(codePoint)) {
                linked = true;
            } else if (!isConjunctExtension(codePoint)) {
                if (linked && isConjunctConsonant(codePoint)) attributes_[position].is_cursor_position = 0;
                break;
            }
        }
    }
}

std::size_t StretchAttributes::positionOf(std::size_t offset) const {
    const auto found = std::lower_bound(offsets_.begin(), offsets_.end(), offset);
    if (found == offsets_.end() || *found != offset) return offsets_.size();
    return static_cast<std::size_t>(found - offsets_.begin());
}

StretchAttributes& stretchAttributes() {
    thread_local StretchAttributes perThread;
    return perThread;
}

namespace {

bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

CodePoint codePointAt(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return {};
    const auto lead = static_cast<unsigned char>(text[offset]);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (offset + length > text.size()) length = text.size() - offset;
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t follow = 1; follow < length; ++follow)
        value = (value << 6) | (static_cast<unsigned char>(text[offset + follow]) & 0x3F);
    return {value, length};
}

std::size_t codePointBefore(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    if (offset == 0) return 0;
    --offset;
    while (offset > 0 && isContinuationByte(text[offset])) --offset;
    return offset;
}

std::size_t codePointStartAtOrBefore(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return text.size();
    while (offset > 0 && isContinuationByte(text[offset])) --offset;
    return offset;
}

namespace {

bool isLineBreak(char32_t codePoint) { return codePoint == '\r' || codePoint == '\n'; }
bool isControl(char32_t codePoint) { return codePoint < 0x20 || codePoint == 0x7F; }

// Letters that take no mark, join no neighbour and start no sequence: a character always ends
// between two of them. (Ranges of whole alphabets whose letters are all of that kind; marks,
// viramas, jamo, emoji and regional indicators are all outside them.)
bool joinsNothing(char32_t codePoint) {
    struct Range {
        char32_t first;
        char32_t last;
    };
    static constexpr Range ranges[] = {
        {0x0020, 0x007E},  // ASCII
        {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x024F},  // Latin letters
        {0x0391, 0x03A9}, {0x03B1, 0x03C9},  // Greek
        {0x0400, 0x0481}, {0x048A, 0x04FF},  // Cyrillic
        {0x05D0, 0x05EA},  // Hebrew
        {0x0621, 0x064A},  // Arabic
        {0x0915, 0x0939},  // Devanagari consonants (a virama or a vowel sign after one is not)
        {0x0E01, 0x0E2E},  // Thai consonants (nor are the vowels above and below them)
        {0x3041, 0x3096},  // Hiragana
        {0x30A1, 0x30FA},  // Katakana
        {0x4E00, 0x9FFF},  // ideographs
        {0xAC00, 0xD7A3},  // Hangul syllables
    };
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [&](const Range& range) { return codePoint >= range.first && codePoint <= range.last; });
}

bool isAsciiLetterOrDigit(char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9');
}

// At a line break, whatever stands beside it, but inside "\r\n".
bool isLineBreakCut(char before, char after) {
    if (before == '\r' && after == '\n') return false;
    return before == '\r' || before == '\n' || after == '\r' || after == '\n';
}

}  // namespace

bool isCharacterCut(std::string_view text, std::size_t offset) {
    if (offset == 0 || offset >= text.size()) return true;
    if (isContinuationByte(text[offset])) return false;
    const char32_t before = codePointAt(text, codePointBefore(text, offset)).value;
    const char32_t after = codePointAt(text, offset).value;
    if (before == '\r' && after == '\n') return false;
    if (isControl(before) || isControl(after) || isLineBreak(before) || isLineBreak(after)) return true;
    return joinsNothing(before) && joinsNothing(after);
}

bool isWordCut(std::string_view text, std::size_t offset) {
    if (offset == 0 || offset >= text.size()) return true;
    const char before = text[offset - 1];
    const char after = text[offset];
    return (before == ' ' && isAsciiLetterOrDigit(after)) || isLineBreakCut(before, after);
}

namespace {

template <typename IsCut>
Stretch stretchAround(std::string_view text, std::size_t offset, const IsCut& isCut) {
    offset = std::min(offset, text.size());
    Stretch stretch;
    stretch.begin = codePointStartAtOrBefore(text, offset);
    while (!isCut(text, stretch.begin)) stretch.begin = codePointBefore(text, stretch.begin);
    stretch.end = std::min(text.size(), offset + 1);
    while (!isCut(text, stretch.end)) ++stretch.end;
    return stretch;
}

}  // namespace

Stretch characterStretchAround(std::string_view text, std::size_t offset) {
    return stretchAround(text, offset, isCharacterCut);
}

Stretch wordStretchAround(std::string_view text, std::size_t offset) { return stretchAround(text, offset, isWordCut); }

}  // namespace host

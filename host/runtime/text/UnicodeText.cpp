#include "host/runtime/text/UnicodeText.h"

#include <algorithm>

#include "host/runtime/text/UnicodeTextAttributes.h"

namespace host {

namespace {

// UTF-8 sequences (RFC 3629): the length a lead byte announces and the range its first
// continuation byte must lie in, which rules out overlong forms, surrogates and code points
// beyond U+10FFFF.
struct SequenceRule {
    std::size_t length = 0;  // 0: no lead byte
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
};

SequenceRule ruleOf(unsigned char lead) {
    if (lead < 0x80) return {1};
    if (lead >= 0xC2 && lead <= 0xDF) return {2};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {3};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {4};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    return {};
}

// The length of the well-formed sequence at offset; 0 when the byte there starts none.
std::size_t sequenceAt(std::string_view text, std::size_t offset) {
    const auto lead = static_cast<unsigned char>(text[offset]);
    const SequenceRule rule = ruleOf(lead);
    if (rule.length == 0 || offset + rule.length > text.size()) return 0;
    for (std::size_t follow = 1; follow < rule.length; ++follow) {
        const auto byte = static_cast<unsigned char>(text[offset + follow]);
        const unsigned char low = follow == 1 ? rule.secondLow : 0x80;
        const unsigned char high = follow == 1 ? rule.secondHigh : 0xBF;
        if (byte < low || byte > high) return 0;
    }
    return rule.length;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    for (std::size_t offset = 0; offset < text.size();) {
        const std::size_t length = sequenceAt(text, offset);
        if (length == 0 || text[offset] == '\0') return false;
        offset += length;
    }
    return true;
}

std::string validUtf8(std::string_view text) {
    if (isValidUtf8(text)) return std::string(text);
    std::string valid;
    valid.reserve(text.size() + text.size() / 2);
    for (std::size_t offset = 0; offset < text.size();) {
        const std::size_t length = sequenceAt(text, offset);
        if (text[offset] == '\0') {
            valid.push_back(' ');
            ++offset;
        } else if (length > 0) {
            valid.append(text.substr(offset, length));
            offset += length;
        } else {
            const auto byte = static_cast<unsigned char>(text[offset]);
            valid.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            valid.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
            ++offset;
        }
    }
    return valid;
}

namespace {

bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

std::size_t nextCodePoint(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return text.size();
    ++offset;
    while (offset < text.size() && isContinuationByte(text[offset])) ++offset;
    return offset;
}

// Between two ASCII characters a character always ends, but inside "\r\n": text of plain
// letters needs no attributes to find its characters. (A letter before a combining mark is
// not alone: the mark is not ASCII.)
bool isAscii(char byte) { return static_cast<unsigned char>(byte) < 0x80; }
bool asciiBoundaryAt(std::string_view text, std::size_t offset) {
    const bool before = offset == 0 || isAscii(text[offset - 1]);
    const bool after = offset == text.size() || isAscii(text[offset]);
    return before && after && !(offset > 0 && offset < text.size() && text[offset - 1] == '\r' && text[offset] == '\n');
}

// The character starts of the stretch around offset, as Pango's cursor positions.
const StretchAttributes& charactersAround(std::string_view text, std::size_t offset) {
    const Stretch stretch = characterStretchAround(text, offset);
    StretchAttributes& attributes = stretchAttributes();
    attributes.find(text, stretch.begin, stretch.end);
    return attributes;
}

// The last character start of the attributes' stretch that passes accepts (searched from its
// end), or its first position's.
template <typename Accepts>
std::size_t lastStartWhere(const StretchAttributes& attributes, const Accepts& accepts) {
    for (std::size_t position = attributes.positions(); position-- > 0;) {
        const std::size_t offset = attributes.offsetOf(position);
        if (attributes.at(position).is_cursor_position && accepts(offset)) return offset;
    }
    return attributes.offsetOf(0);
}

}  // namespace

std::size_t nextCharacter(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return text.size();
    if (isAscii(text[offset]) && asciiBoundaryAt(text, offset + 1)) return offset + 1;
    if (!isContinuationByte(text[offset])) {
        const std::size_t next = offset + codePointAt(text, offset).length;
        if (isCharacterCut(text, next)) return next;
    }
    const StretchAttributes& attributes = charactersAround(text, offset);
    for (std::size_t position = 0; position < attributes.positions(); ++position) {
        const std::size_t start = attributes.offsetOf(position);
        if (start > offset && attributes.at(position).is_cursor_position) return start;
    }
    return attributes.offsetOf(attributes.positions() - 1);  // the stretch's end ends a character
}

std::size_t previousCharacter(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    if (offset == 0) return 0;
    if (isAscii(text[offset - 1]) && asciiBoundaryAt(text, offset - 1)) return offset - 1;
    if (const std::size_t before = codePointBefore(text, offset); isCharacterCut(text, before)) return before;
    return lastStartWhere(charactersAround(text, offset - 1), [&](std::size_t start) { return start < offset; });
}

bool isCharacterStart(std::string_view text, std::size_t offset) {
    if (offset == 0 || offset >= text.size()) return offset <= text.size();
    if (asciiBoundaryAt(text, offset)) return true;
    if (isContinuationByte(text[offset])) return false;
    if (isCharacterCut(text, offset)) return true;
    const StretchAttributes& attributes = charactersAround(text, offset);
    const std::size_t position = attributes.positionOf(offset);
    return position < attributes.positions() && attributes.at(position).is_cursor_position;
}

std::size_t characterStartAtOrBefore(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return text.size();
    if (asciiBoundaryAt(text, offset)) return offset;
    if (const std::size_t start = codePointStartAtOrBefore(text, offset); isCharacterCut(text, start)) return start;
    return lastStartWhere(charactersAround(text, offset), [&](std::size_t start) { return start <= offset; });
}

std::vector<std::size_t> characterStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    starts.reserve(text.size() + 1);
    starts.push_back(0);
    // Pango is asked only where a character is not ASCII or the next one is not: no ASCII
    // character joins the one after it ("\r\n" aside) and none joins the one before it, so an
    // ASCII character followed by another ends where it is. Most texts are mostly ASCII, and
    // most of the rest letters that join nothing either (a cut, UnicodeTextAttributes.h).
    for (std::size_t offset = 0; offset < text.size();) {
        const bool ascii = isAscii(text[offset]);
        const bool nextAscii = offset + 1 == text.size() || isAscii(text[offset + 1]);
        if (ascii && nextAscii) {
            offset += text[offset] == '\r' && offset + 1 < text.size() && text[offset + 1] == '\n' ? 2 : 1;
            starts.push_back(offset);
            continue;
        }
        if (const std::size_t next = offset + codePointAt(text, offset).length; isCharacterCut(text, next)) {
            starts.push_back(next);
            offset = next;
            continue;
        }
        // Every start of the stretch from here to its end, which ends a character.
        const StretchAttributes& attributes = charactersAround(text, offset);
        for (std::size_t position = 0; position < attributes.positions(); ++position) {
            const std::size_t start = attributes.offsetOf(position);
            if (start > offset && attributes.at(position).is_cursor_position) starts.push_back(start);
        }
        offset = attributes.offsetOf(attributes.positions() - 1);
        if (starts.back() != offset) starts.push_back(offset);
    }
    return starts;
}

namespace {

// The stretch around offset cut at its word boundaries: words of letters, digits or
// ideographs, and the runs of blanks and punctuation between them. The boundaries are the
// Unicode ones Pango marks, but for those inside what Pango takes for one word: the syllables
// of a Thai word, which Pango finds by its dictionary, and the ideographs of a Chinese one.
struct WordSegment {
    TextRange range;
    bool isWord = false;
};

struct WordSegments {
    Stretch stretch;
    std::vector<WordSegment> segments;
};

WordSegments wordSegmentsAround(std::string_view text, std::size_t offset) {
    WordSegments found;
    found.stretch = wordStretchAround(text, offset);
    StretchAttributes& attributes = stretchAttributes();
    attributes.find(text, found.stretch.begin, found.stretch.end);
    bool insideWord = false;
    bool segmentIsWord = false;
    std::size_t segmentBegin = found.stretch.begin;
    const std::size_t last = attributes.positions() - 1;
    for (std::size_t position = 0; position <= last; ++position) {
        const PangoLogAttr& at = attributes.at(position);
        const bool insidePangosWord = insideWord && !at.is_word_start && !at.is_word_end;
        if (position > 0 && (position == last || (at.is_word_boundary && !insidePangosWord))) {
            found.segments.push_back({{segmentBegin, attributes.offsetOf(position)}, segmentIsWord});
            segmentBegin = attributes.offsetOf(position);
            segmentIsWord = false;
        }
        if (at.is_word_end) insideWord = false;
        if (at.is_word_start) insideWord = true;
        if (at.is_word_start && position < last) segmentIsWord = true;
    }
    return found;
}

}  // namespace

TextRange wordAround(std::string_view text, std::size_t offset) {
    if (text.empty()) return {};
    // Past the end a double click takes the last word, as beside the text's last character.
    const std::size_t character = std::min(offset, codePointBefore(text, text.size()));
    const WordSegments around = wordSegmentsAround(text, character);
    for (const WordSegment& segment : around.segments)
        if (character < segment.range.end) return segment.range;
    return around.segments.back().range;
}

std::size_t previousWordStart(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    for (std::size_t before = offset; before > 0;) {
        const WordSegments around = wordSegmentsAround(text, codePointBefore(text, before));
        for (auto segment = around.segments.rbegin(); segment != around.segments.rend(); ++segment)
            if (segment->isWord && segment->range.begin < offset) return segment->range.begin;
        before = around.stretch.begin;
    }
    return 0;
}

std::size_t nextWordStart(std::string_view text, std::size_t offset) {
    for (std::size_t from = offset; from < text.size();) {
        const WordSegments around = wordSegmentsAround(text, from);
        for (const WordSegment& segment : around.segments)
            if (segment.isWord && segment.range.begin > offset) return segment.range.begin;
        from = around.stretch.end;
    }
    return text.size();
}
std::int32_t codePointCount(std::string_view text) {
    return static_cast<std::int32_t>(std::count_if(text.begin(), text.end(), [](char byte) { return !isContinuationByte(byte); }));
}

std::size_t offsetAfterCodePoints(std::string_view text, std::int32_t count) {
    std::size_t offset = 0;
    for (std::int32_t passed = 0; passed < count && offset < text.size(); ++passed) offset = nextCodePoint(text, offset);
    return offset;
}

}  // namespace host

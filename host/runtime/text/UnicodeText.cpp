#include "host/runtime/text/UnicodeText.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>
#include <optional>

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

// The break iterators of this thread, made once: making one reads ICU's rules. The texts set
// on the line iterator are counted, so that a LineBreakFinder knows when another took it.
struct BreakIterators {
    std::unique_ptr<icu::BreakIterator> characters;
    std::unique_ptr<icu::BreakIterator> words;
    std::unique_ptr<icu::BreakIterator> lines;
    std::uint64_t lineTextsSet = 0;

    BreakIterators() {
        UErrorCode status = U_ZERO_ERROR;
        characters.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        status = U_ZERO_ERROR;
        words.reset(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        status = U_ZERO_ERROR;
        lines.reset(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    }
};

BreakIterators& iterators() {
    thread_local BreakIterators perThread;
    return perThread;
}

// An iterator set on text for as long as it lives; offsets are byte offsets into text.
class BreaksOf {
public:
    BreaksOf(icu::BreakIterator* iterator, std::string_view text) : iterator_(iterator) {
        UErrorCode status = U_ZERO_ERROR;
        utext_openUTF8(&utext_, text.data(), static_cast<std::int64_t>(text.size()), &status);
        if (iterator_ != nullptr && U_SUCCESS(status)) iterator_->setText(&utext_, status);
        if (iterator_ == iterators().lines.get()) ++iterators().lineTextsSet;
        usable_ = iterator_ != nullptr && U_SUCCESS(status);
    }
    ~BreaksOf() { utext_close(&utext_); }
    BreaksOf(const BreaksOf&) = delete;
    BreaksOf& operator=(const BreaksOf&) = delete;

    bool usable() const { return usable_; }
    icu::BreakIterator& operator*() const { return *iterator_; }
    icu::BreakIterator* operator->() const { return iterator_; }

private:
    icu::BreakIterator* iterator_;
    UText utext_ = UTEXT_INITIALIZER;
    bool usable_ = false;
};

std::size_t asOffset(std::int32_t boundary, std::string_view text) {
    return boundary == icu::BreakIterator::DONE ? text.size() : static_cast<std::size_t>(boundary);
}

bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Without ICU's rules (they failed to load), a character is one code point.
std::size_t nextCodePoint(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return text.size();
    ++offset;
    while (offset < text.size() && isContinuationByte(text[offset])) ++offset;
    return offset;
}

std::size_t previousCodePoint(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    if (offset == 0) return 0;
    --offset;
    while (offset > 0 && isContinuationByte(text[offset])) --offset;
    return offset;
}

// The text cut at its word boundaries: words of letters, digits or ideographs, and the runs
// of blanks and punctuation between them. Without ICU's rules every character is a word.
struct WordSegment {
    TextRange range;
    bool isWord = false;
};

std::vector<WordSegment> wordSegments(std::string_view text) {
    std::vector<WordSegment> segments;
    BreaksOf breaks(iterators().words.get(), text);
    if (!breaks.usable()) {
        for (std::size_t offset = 0; offset < text.size();) {
            const std::size_t next = nextCodePoint(text, offset);
            segments.push_back({{offset, next}, true});
            offset = next;
        }
        return segments;
    }
    std::size_t begin = 0;
    for (std::int32_t boundary = breaks->following(0); boundary != icu::BreakIterator::DONE; boundary = breaks->next()) {
        // The rule status tells what the segment ending at the boundary is.
        segments.push_back({{begin, static_cast<std::size_t>(boundary)}, breaks->getRuleStatus() >= UBRK_WORD_NONE_LIMIT});
        begin = static_cast<std::size_t>(boundary);
    }
    return segments;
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

// Between two ASCII characters a character always ends, but inside "\r\n": text of plain
// letters needs no rules to find its characters. (A letter before a combining mark is not
// alone: the mark is not ASCII.)
bool isAscii(char byte) { return static_cast<unsigned char>(byte) < 0x80; }
bool asciiBoundaryAt(std::string_view text, std::size_t offset) {
    const bool before = offset == 0 || isAscii(text[offset - 1]);
    const bool after = offset == text.size() || isAscii(text[offset]);
    return before && after && !(offset > 0 && offset < text.size() && text[offset - 1] == '\r' && text[offset] == '\n');
}

}  // namespace

std::size_t nextCharacter(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return text.size();
    if (isAscii(text[offset]) && asciiBoundaryAt(text, offset + 1)) return offset + 1;
    BreaksOf breaks(iterators().characters.get(), text);
    if (!breaks.usable()) return nextCodePoint(text, offset);
    return asOffset(breaks->following(static_cast<std::int32_t>(offset)), text);
}

std::size_t previousCharacter(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    if (offset == 0) return 0;
    if (isAscii(text[offset - 1]) && asciiBoundaryAt(text, offset - 1)) return offset - 1;
    BreaksOf breaks(iterators().characters.get(), text);
    if (!breaks.usable()) return previousCodePoint(text, offset);
    const std::int32_t boundary = breaks->preceding(static_cast<std::int32_t>(offset));
    return boundary == icu::BreakIterator::DONE ? 0 : static_cast<std::size_t>(boundary);
}

bool isCharacterStart(std::string_view text, std::size_t offset) {
    if (offset == 0 || offset >= text.size()) return offset <= text.size();
    if (asciiBoundaryAt(text, offset)) return true;
    BreaksOf breaks(iterators().characters.get(), text);
    if (!breaks.usable()) return !isContinuationByte(text[offset]);
    return breaks->isBoundary(static_cast<std::int32_t>(offset));
}

std::size_t characterStartAtOrBefore(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return text.size();
    if (asciiBoundaryAt(text, offset)) return offset;
    BreaksOf breaks(iterators().characters.get(), text);
    if (!breaks.usable()) {
        while (offset > 0 && isContinuationByte(text[offset])) --offset;
        return offset;
    }
    // The start before the next start: the one at offset, or the one of the character around it.
    breaks->following(static_cast<std::int32_t>(offset));
    const std::int32_t start = breaks->previous();
    return start == icu::BreakIterator::DONE ? 0 : static_cast<std::size_t>(start);
}

std::vector<std::size_t> characterStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    starts.reserve(text.size() + 1);
    starts.push_back(0);
    // ICU is asked only where a character is not ASCII or the next one is not: no ASCII
    // character joins the one after it ("\r\n" aside) and none joins the one before it, so an
    // ASCII character followed by another ends where it is. Most texts are mostly ASCII.
    std::optional<BreaksOf> breaks;
    for (std::size_t offset = 0; offset < text.size();) {
        const bool ascii = static_cast<unsigned char>(text[offset]) < 0x80;
        const bool nextAscii = offset + 1 == text.size() || static_cast<unsigned char>(text[offset + 1]) < 0x80;
        if (ascii && nextAscii) {
            offset += text[offset] == '\r' && offset + 1 < text.size() && text[offset + 1] == '\n' ? 2 : 1;
        } else {
            if (!breaks) breaks.emplace(iterators().characters.get(), text);
            offset = breaks->usable() ? asOffset((*breaks)->following(static_cast<std::int32_t>(offset)), text)
                                      : nextCodePoint(text, offset);
        }
        starts.push_back(offset);
    }
    return starts;
}

TextRange wordAround(std::string_view text, std::size_t offset) {
    const std::vector<WordSegment> segments = wordSegments(text);
    if (segments.empty()) return {};
    for (const WordSegment& segment : segments)
        if (offset < segment.range.end) return segment.range;
    // Past the end a double click takes the last word, as beside the text's last character.
    return segments.back().range;
}

std::size_t previousWordStart(std::string_view text, std::size_t offset) {
    const std::vector<WordSegment> segments = wordSegments(text);
    for (auto segment = segments.rbegin(); segment != segments.rend(); ++segment)
        if (segment->isWord && segment->range.begin < offset) return segment->range.begin;
    return 0;
}

std::size_t nextWordStart(std::string_view text, std::size_t offset) {
    for (const WordSegment& segment : wordSegments(text))
        if (segment.isWord && segment.range.begin > offset) return segment.range.begin;
    return text.size();
}

struct LineBreakFinder::State {
    std::string_view text;
    UText utext = UTEXT_INITIALIZER;
    bool opened = false;
    std::uint64_t textSet = 0;  // the iterator's count when this text was set on it; 0 for never
    std::size_t last = 0;
};

LineBreakFinder::LineBreakFinder(std::string_view text) : state_(std::make_unique<State>()) {
    state_->text = text;
    UErrorCode status = U_ZERO_ERROR;
    utext_openUTF8(&state_->utext, text.data(), static_cast<std::int64_t>(text.size()), &status);
    state_->opened = U_SUCCESS(status);
}

LineBreakFinder::~LineBreakFinder() {
    if (state_ != nullptr && state_->opened) utext_close(&state_->utext);
}

LineBreakFinder::LineBreakFinder(LineBreakFinder&&) noexcept = default;
LineBreakFinder& LineBreakFinder::operator=(LineBreakFinder&&) noexcept = default;

std::size_t LineBreakFinder::next() {
    State& state = *state_;
    const std::size_t end = state.text.size();
    if (state.last >= end) return end;
    BreakIterators& shared = iterators();
    icu::BreakIterator* lines = shared.lines.get();
    if (lines == nullptr || !state.opened) return state.last = end;
    std::int32_t boundary = icu::BreakIterator::DONE;
    if (state.textSet != 0 && state.textSet == shared.lineTextsSet) {
        boundary = lines->next();
    } else {
        // Set anew where another text took the iterator since: ICU finds its place again.
        UErrorCode status = U_ZERO_ERROR;
        lines->setText(&state.utext, status);
        if (U_FAILURE(status)) return state.last = end;
        state.textSet = ++shared.lineTextsSet;
        boundary = lines->following(static_cast<std::int32_t>(state.last));
    }
    state.last = boundary == icu::BreakIterator::DONE ? end : static_cast<std::size_t>(boundary);
    return state.last;
}

std::vector<std::size_t> lineBreakOpportunities(std::string_view text) {
    std::vector<std::size_t> opportunities;
    BreaksOf breaks(iterators().lines.get(), text);
    if (breaks.usable()) {
        for (std::int32_t boundary = breaks->following(0); boundary != icu::BreakIterator::DONE;
             boundary = breaks->next())
            opportunities.push_back(static_cast<std::size_t>(boundary));
    }
    if (opportunities.empty() || opportunities.back() != text.size()) opportunities.push_back(text.size());
    return opportunities;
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

#pragma once
// Texts as the host keeps them: valid UTF-8, edited in whole characters.
//
// A character here is what a reader takes for one letter: a grapheme cluster (a letter with
// its combining accents, an emoji with its skin tone or its joined parts, a flag, the pair
// "\r\n"). Every place in a text that the host stores (a cursor, a selection's end, a line's
// start) is a byte offset at the start of a character. The boundaries (grapheme clusters,
// words, line-break opportunities) are the ones Pango finds and draws the text by
// (UnicodeTextAttributes.h), each read from the stretch of text around the place asked about.
//
// Texts from outside (tables, form programs, scripts, the page) pass validUtf8 on their way
// in, so that no broken sequence is ever stored, drawn or written back.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

bool isValidUtf8(std::string_view text);
// The text with every byte that is no part of a well-formed UTF-8 sequence read as the
// Latin-1 character of that value (text from older tables is often Latin-1), and NUL read as a
// blank. Valid text comes back unchanged.
std::string validUtf8(std::string_view text);

// Characters. Offsets past the end count as the end.
std::size_t nextCharacter(std::string_view text, std::size_t offset);      // text.size() at the end
std::size_t previousCharacter(std::string_view text, std::size_t offset);  // 0 at the start
bool isCharacterStart(std::string_view text, std::size_t offset);
// The start of the character that holds offset (offset itself when a character starts there).
std::size_t characterStartAtOrBefore(std::string_view text, std::size_t offset);
// Every character start in order, and text.size() last.
std::vector<std::size_t> characterStarts(std::string_view text);

// Words, as a double click takes them: the run of the word, or of the blanks or the
// punctuation, that holds the character at offset. Words of scripts written without blanks
// (Thai) are the dictionary's.
struct TextRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};
TextRange wordAround(std::string_view text, std::size_t offset);
// The start of the word before offset, or the start of the text (Ctrl+Left).
std::size_t previousWordStart(std::string_view text, std::size_t offset);
// The start of the next word after offset, or the end of the text (Ctrl+Right).
std::size_t nextWordStart(std::string_view text, std::size_t offset);

// The places, in order, where a line may break, each the offset the next line would begin
// at; text.size() is the last. Breaks come after blanks and hyphens, between ideographs and
// between Thai words, never inside a character.
std::vector<std::size_t> lineBreakOpportunities(std::string_view text);

// The same places found one after another, only as far as they are asked for: a layout that
// breaks a few lines of a long window reads only those lines' text. The text must outlive it.
class LineBreakFinder {
public:
    explicit LineBreakFinder(std::string_view text);
    ~LineBreakFinder();
    LineBreakFinder(LineBreakFinder&&) noexcept;
    LineBreakFinder& operator=(LineBreakFinder&&) noexcept;
    // The next place after the one given last; text.size() once every place was given.
    std::size_t next();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Code points (what the scripting interface counts as characters).
std::int32_t codePointCount(std::string_view text);
// The offset after count code points, clamped to the text.
std::size_t offsetAfterCodePoints(std::string_view text, std::int32_t count);

}  // namespace host

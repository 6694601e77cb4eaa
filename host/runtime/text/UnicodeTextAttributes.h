#pragma once
// The boundaries Pango finds in a stretch of a text (grapheme clusters, words, line-break
// opportunities), by byte offset into the whole text: the same boundaries Pango uses when it
// shapes and draws the text, so that caret stops, word moves and the lines the layout fits
// agree with what is drawn. One answer is mended: an Indic conjunct, one glyph, is one
// character (the Pango of this build still stops the caret inside it).
//
// Boundaries are asked of a stretch, never of a whole long text: a question about one place
// reads only the stretch between the nearest cuts around it, places where the boundaries on
// either side do not depend on the text past them (see the cut functions below).

#include <cstddef>
#include <string_view>
#include <vector>

#include <pango/pango.h>

namespace host {

class StretchAttributes {
public:
    // Finds the boundaries of text[begin, end), which must be valid UTF-8 and start and end
    // at code point starts. The attributes are those of the stretch as a text of its own.
    void find(std::string_view text, std::size_t begin, std::size_t end);

    // Positions are the stretch's code points, and its end last.
    std::size_t positions() const { return offsets_.size(); }
    std::size_t offsetOf(std::size_t position) const { return offsets_[position]; }
    const PangoLogAttr& at(std::size_t position) const { return attributes_[position]; }
    // The position of a code point start inside the stretch, or positions() where none is.
    std::size_t positionOf(std::size_t offset) const;

private:
    void joinConjuncts(std::string_view text);

    std::vector<std::size_t> offsets_;
    std::vector<PangoLogAttr> attributes_;
};

// The attributes of this thread, found again for each question: they hold no text between
// questions, only their storage.
StretchAttributes& stretchAttributes();

// Code points, for texts that are valid UTF-8.
struct CodePoint {
    char32_t value = 0;
    std::size_t length = 0;  // 0 past the end
};
CodePoint codePointAt(std::string_view text, std::size_t offset);
// The start of the code point that holds the byte before offset; 0 at the start.
std::size_t codePointBefore(std::string_view text, std::size_t offset);
// The start of the code point that holds offset.
std::size_t codePointStartAtOrBefore(std::string_view text, std::size_t offset);

// Cuts: places where a boundary of the kind always is, and where the boundaries on each side
// are found the same from the stretch on that side alone as from the whole text. The ends of
// the text are cuts.
//
// A character ends between two letters that never join anything (ASCII, the accented Latin
// letters, the common ideographs, kana, Hangul syllables, the base letters of the Hebrew,
// Arabic, Greek and Cyrillic alphabets, Devanagari and Thai consonants), and before and after
// a control character or a line break ("\r\n" aside).
bool isCharacterCut(std::string_view text, std::size_t offset);
// A word ends after a blank before an ASCII letter or digit, and at a line break.
bool isWordCut(std::string_view text, std::size_t offset);

// The nearest cuts around offset: the last at or before it and the first after it (the end
// where offset is the end).
struct Stretch {
    std::size_t begin = 0;
    std::size_t end = 0;
};
Stretch characterStretchAround(std::string_view text, std::size_t offset);
Stretch wordStretchAround(std::string_view text, std::size_t offset);

}  // namespace host

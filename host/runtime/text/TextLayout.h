#pragma once
// The layout of a text in an area: where its lines break and where each character stands.
// It is the one place that turns positions in a text into pixels and back: drawing asks where
// each character goes, a press asks which character gap is under the pointer, and cursor
// movement asks what is above, below, at the start and at the end of a line.
//
// Lines break at the text's own line breaks ("\r", "\n" or "\r\n"). A layout that wraps also
// breaks a line at its last break opportunity (after a blank, after a hyphen, between
// ideographs) that keeps it within the width; a word wider than the width breaks inside it,
// after as many characters as fit (at least one). The blanks a line wraps after stay on it
// and hang past its end: they do not count against the width.
//
// A paragraph runs the way its first strong letter says (TextDirection.h). In a right-to-left
// paragraph the alignments left and right trade places, as the paragraph starts at the right;
// a line holding right-to-left text is ordered for the eye by the measure, and its caret
// places and character extents come from that order, not from the text's.
//
// A position where a wrapped line meets the next one is two places on the screen, the end of
// the upper line and the start of the lower: a Caret says which (atLineEnd), so that End
// leaves the cursor where the person sees the line end.
//
// Each paragraph (the text between two line breaks) is laid out alone and shared by the
// layouts of the texts that hold it. A layout made from the one before an edit (an object
// keeps its own, KeptLayouts.h) takes the paragraphs before and after the edit as they were,
// without reading their text, and lays out again only the paragraph the edit changed. In a
// long paragraph even that re-breaks only its lines from the one above the edit until they
// line up with the old lines again; the rest of its lines are the old ones, moved, their
// character places shared. A fresh layout finds paragraphs the measure laid out before by
// their text (ParagraphLayouts below).
//
// Units: form pixels (scale 1) as measured by a TextMeasure; x from the area's left edge,
// y from the top of the first line. The functions "AtScale" take and give the pixels of a
// frame at scale 1 or 2: a layout holds at every scale, its positions multiplied.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <span>
#include <unordered_map>
#include <vector>

#include "host/runtime/text/Font.h"
#include "host/runtime/text/TextMeasure.h"

namespace host {

enum class TextWrap { none, words };

struct LayoutOptions {
    double width = 0;  // the area's width, for wrapping and alignment
    TextWrap wrap = TextWrap::none;
    TextAlignment alignment = TextAlignment::left;
};

// An edit that made one text of another: [begin, oldEnd) of the old became [begin, newEnd).
struct TextEdit {
    std::size_t begin = 0;
    std::size_t oldEnd = 0;
    std::size_t newEnd = 0;
};
// The one edit that makes after of before, as short as their common start and end leave it,
// its ends at code point starts of both.
TextEdit editBetween(std::string_view before, std::string_view after);

struct Caret {
    std::size_t position = 0;  // a character start, as a byte offset into the text
    bool atLineEnd = false;    // at a wrap: the end of the upper line, not the start of the lower

    bool operator==(const Caret&) const = default;
};

class TextLayout {
public:
    struct Line {
        std::size_t begin = 0;  // offset of the line's first character
        std::size_t end = 0;    // offset after its last character, before a line break
        std::size_t next = 0;   // offset where the next line begins (after the line break)
        double left = 0;        // x where the line starts, by the alignment
        double width = 0;       // advance of the line's characters, hanging blanks included
        bool wrapped = false;   // the layout wrapped it; false where the text breaks the line or ends
        bool rightToLeft = false;  // its paragraph runs right to left
        bool ordered = false;      // the measure ordered it for the eye (it holds right-to-left text)
        double origin = 0;         // x of its visual left edge, where its shaped glyphs start
    };

    // A character start on a line, the x of the caret there and the extent of the character
    // that starts there (the line's last stop, its end, starts none); a line's stops run from
    // its begin to its end in text order.
    struct Stop {
        std::size_t position = 0;
        double x = 0;
        double left = 0;
        double right = 0;
    };

    TextLayout(std::string_view text, const Font& font, LayoutOptions options, const TextMeasure& measure);
    // The same, the paragraph an edit changed re-broken from the layout of the text before
    // the edit (laid out with the same font and options) where that serves: the lines it
    // gives are the ones a fresh layout gives.
    TextLayout(std::string_view text, const Font& font, LayoutOptions options, const TextMeasure& measure,
               const TextLayout* previous, std::string_view previousText);
    // The same with the edit from the previous text known (editBetween of the two texts).
    TextLayout(std::string_view text, const Font& font, LayoutOptions options, const TextMeasure& measure,
               const TextLayout& previous, const TextEdit& edit);

    // A line placed in the text (clamped to the last line).
    Line line(std::size_t index) const;
    std::vector<Stop> stops(std::size_t line) const;
    std::size_t lineCount() const { return lineCount_; }
    // The lines of the paragraphs an edit of this layout's text leaves as they are, line breaks
    // on either side included: the layout of the edited text has these and at least one more,
    // which tells how many lines it has at least without laying it out.
    std::size_t linesUntouchedBy(const TextEdit& edit) const;
    int pitch() const { return metrics_.pitch; }
    int ascent() const { return metrics_.ascent; }
    int height() const { return static_cast<int>(lineCount_) * metrics_.pitch; }

    // The line the caret stands on.
    std::size_t lineOf(Caret caret) const;
    // x of a position on a line, the position taken to the line's ends when outside it.
    double xOf(std::size_t position, std::size_t line) const;
    double xOf(Caret caret) const { return xOf(caret.position, lineOf(caret)); }
    // The character gap of a line nearest to x; before its start its start, past its end its end.
    Caret caretOnLine(std::size_t line, double x) const;
    // The caret place beside the caret on its line, one character to the left (step -1) or
    // right (+1) as the line shows; none at the line's visual end.
    std::optional<Caret> caretBeside(Caret caret, int step) const;
    // Where the line starts and ends as one reads it: its left and right ends, or in a
    // right-to-left paragraph its right and left ends.
    Caret lineStartCaret(std::size_t line) const;
    Caret lineEndCaret(std::size_t line) const;
    // The caret for a point: the line under y (the first line above the text, the last below
    // it), then the nearest character gap on it.
    Caret caretAt(double x, double y) const;
    // The line that holds a point y (clamped to the lines).
    std::size_t lineAt(double y) const;
    // The start of the character under a point (past a line's end its last character).
    std::size_t characterAt(double x, double y) const;

    // The same in the pixels of a frame at scale.
    double xAtScale(Caret caret, int scale) const { return xOf(caret) * scale; }
    int lineTopAtScale(std::size_t line, int scale) const { return static_cast<int>(line) * metrics_.pitch * scale; }
    Caret caretAtScale(double x, double y, int scale) const { return caretAt(x / scale, y / scale); }

    // The stops of one line, their places counted from the line's begin, so that a line an
    // edit moved along the text keeps them as they are; and for a line ordered for the eye its
    // stops (indexes into stops) from left to right, empty for a line that runs left to right
    // in text order.
    struct LineStops {
        std::vector<Stop> stops;
        std::vector<std::size_t> visualOrder;
    };

    // One paragraph laid out alone, its lines' places counted from its start; its last line's
    // next is its end. Shared by every layout of a text that holds it; a paragraph re-broken
    // after an edit shares the stops of the lines the edit did not touch with the one before.
    struct Paragraph {
        std::vector<Line> lines;
        std::vector<std::shared_ptr<const LineStops>> stops;  // per line
    };

private:
    void layOut(std::string_view text, const Font& font, const TextMeasure& measure, const TextLayout* previous,
                std::optional<TextEdit> edit);
    // The previous layout's paragraphs before the edit, taken as they were; gives where the
    // first paragraph still to lay out begins.
    std::size_t keepPiecesBefore(const TextLayout& previous, const TextEdit& edit);
    // The previous layout's paragraphs from the one that begins at begin (in the new text) on,
    // moved by the edit; false where none of them begins there.
    bool keepPiecesAfter(const TextLayout& previous, const TextEdit& edit, std::size_t begin);

    // Index into the line's stops of the stop at the caret.
    std::size_t stopIndexOf(Caret caret, std::size_t line) const;
    Caret caretAtStop(std::size_t line, std::size_t stop) const;
    // The paragraph that holds a line, in pieces_.
    std::size_t pieceOfLine(std::size_t line) const;
    const Paragraph& paragraphOf(std::size_t line) const { return *pieces_[pieceOfLine(line)].paragraph; }
    std::size_t lineInParagraph(std::size_t line) const { return line - pieces_[pieceOfLine(line)].firstLine; }
    std::span<const Stop> paragraphStops(std::size_t line) const;
    const std::vector<std::size_t>& visualOrderOf(std::size_t line) const {
        return paragraphOf(line).stops[lineInParagraph(line)]->visualOrder;
    }

    // A paragraph of the text: its layout, where it starts and its first line.
    struct Piece {
        std::shared_ptr<const Paragraph> paragraph;
        std::size_t offset = 0;
        std::size_t firstLine = 0;
    };

    LayoutOptions options_;
    FontMetrics metrics_;
    // The paragraphs in text order. Their lines are not copied out into one list: a layout
    // made after an edit costs what the edit changed and one entry per paragraph, not one
    // per line of the text.
    std::vector<Piece> pieces_;
    std::size_t lineCount_ = 0;
};

// What tells one layout of a text from another besides the text: the font and the options.
std::string layoutKeyOf(const Font& font, const LayoutOptions& options);

// The same, kept by value beside a layout and compared with the font and options asked for
// without building anything. Numbers compare by their bits, as the text key writes them.
struct LayoutKey {
    std::string family;
    double size = 0;
    bool bold = false;
    double width = 0;
    TextWrap wrap = TextWrap::none;
    TextAlignment alignment = TextAlignment::left;

    static LayoutKey of(const Font& font, const LayoutOptions& options);
    bool matches(const Font& font, const LayoutOptions& options) const;
};

// The paragraphs a measure has laid out, by their text, font and options. A paragraph not used
// for a while goes when the store grows past its bound. (The layouts of whole texts are kept
// by the objects that show them, KeptLayouts.h.)
class ParagraphLayouts {
public:
    std::shared_ptr<const TextLayout::Paragraph> find(const std::string& key);
    void keep(std::string key, std::shared_ptr<const TextLayout::Paragraph> paragraph, std::size_t characters);

private:
    struct Kept {
        std::shared_ptr<const TextLayout::Paragraph> paragraph;
        std::size_t characters = 0;
        std::uint64_t lastUse = 0;
    };
    void makeRoom();

    std::unordered_map<std::string, Kept> kept_;
    std::size_t characters_ = 0;
    std::uint64_t uses_ = 0;
};

}  // namespace host

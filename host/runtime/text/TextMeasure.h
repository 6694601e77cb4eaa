#pragma once
// How wide a text is in a font: the one question the host's text layout asks of the fonts.
//
// Sizes are in form pixels (15 twips to the pixel), the frame at scale 1. The advance of a
// text must be the sum of the advances of its characters (no kerning across characters) and
// must grow in proportion to the scale, so that a layout made once at scale 1 holds, its
// positions multiplied, at scale 2: the renderer draws its glyphs by unhinted advances.
//
// A paragraph is shaped as a whole (Arabic letters join, Devanagari letters take their
// conjunct forms), so a character's advance may depend on its neighbours: characterAdvances
// gives each character its advance in its paragraph. A line that holds right-to-left text, or
// that stands in a right-to-left paragraph, is ordered for the eye by the measure (shapeLine),
// which says where the caret stands at each character start and how the arrows walk the line.
//
// The renderer measures with the fonts it draws with (render/CairoTextMeasure.h); a host
// without a renderer lays text out with evenTextMeasure, which gives every character the
// same advance and so keeps tests of cursor movement free of font files.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "host/runtime/text/Font.h"

namespace host {

class ParagraphLayouts;

struct FontMetrics {
    int ascent = 0;  // whole form pixels from the top of a line to its baseline
    int pitch = 1;   // whole form pixels from one line to the next
};

// One line as it shows, ordered for the eye: per character start of the line (and its end,
// last) the x of the caret there and the extent of the character that starts there, from the
// line's left; and the line's caret places from left to right, as the arrow keys walk them.
struct LineShape {
    std::vector<double> caretX;
    std::vector<double> extentLeft;   // the line's end: its caret's x
    std::vector<double> extentRight;
    std::vector<std::size_t> visualOrder;  // indexes into the line's character starts
};

class TextMeasure {
public:
    TextMeasure();
    virtual ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;
    // The advance of text laid on one line; text is valid UTF-8 holding no line break.
    virtual double advance(const Font& font, std::string_view text) const = 0;
    virtual FontMetrics metrics(const Font& font) const = 0;
    // The advance of each character of a paragraph (no line break in it) as shaped there;
    // starts are its character starts and its size last. By default each alone.
    virtual std::vector<double> characterAdvances(const Font& font, std::string_view paragraph,
                                                  std::span<const std::size_t> starts) const;
    // A line ordered for the eye in a paragraph of the given direction; starts as above,
    // relative to the line. None where the measure orders no text (the even measure): the
    // line then runs left to right.
    virtual std::optional<LineShape> shapeLine(const Font& font, std::string_view line,
                                               std::span<const std::size_t> starts, bool rightToLeft) const;

    // The paragraphs laid out in this measure's fonts, for the next layout of the same text.
    ParagraphLayouts& paragraphLayouts() const { return *paragraphLayouts_; }
    // What tells this measure from every other while it lives, for layouts kept with an
    // object (KeptLayouts.h): one held keeps another measure from taking the same identity.
    std::weak_ptr<const void> identity() const { return paragraphLayouts_; }

private:
    std::shared_ptr<ParagraphLayouts> paragraphLayouts_;
};

// Every character (grapheme cluster) half an em wide; lines 1.25 em apart.
std::shared_ptr<const TextMeasure> evenTextMeasure();

}  // namespace host

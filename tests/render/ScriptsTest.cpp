// Texts in the scripts people write, drawn through the fonts: a character the form's font
// lacks is drawn from a font that has it, not as the missing-glyph box; Arabic letters join;
// a Hebrew line runs from the right.

#include <gtest/gtest.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "host/render/CairoTextMeasure.h"
#include "host/render/FrameSurface.h"
#include "host/render/TextBlock.h"
#include "host/runtime/text/TextLayout.h"
#include "host/runtime/text/UnicodeText.h"
#include "render/PixelChecks.h"

namespace host::render {
namespace {

using testing::boundsOfPixels;
using testing::countDifferences;
using testing::countPixels;

// The script tests need a Latin font without the fallback letters, since they compare each letter
// with what this font alone draws for it.
const Font formFont{"Liberation Sans", 12, Black, false};
// Each drawing uses the same frame size, so two drawings can be compared pixel by pixel, and the
// Hebrew test measures its right edge against this width.
constexpr int areaWidth = 160;
constexpr int areaHeight = 30;
constexpr Color red = 0xFF0000;

// The alpha byte is masked off before the comparison, and even a faint antialiased edge counts as
// ink.
bool isInk(std::uint32_t pixel) { return (pixel & 0xFFFFFF) != White; }
bool isRed(std::uint32_t pixel) { return testing::isReddish(pixel); }
// The limit on the red channel keeps out the pale edges of red glyphs. Red half blended into white
// is about FF8080: its green of 128 is too high for isReddish, but its red of 255 is not below
// 160, so it is not taken for black.
bool isBlackInk(std::uint32_t pixel) { return isInk(pixel) && !testing::isReddish(pixel) && testing::channel(pixel, 16) < 160; }

// Draws short texts into white frames by several routes, all through one set of fonts, so that
// differences between frames come from the text or the route and not from the setup.
class ScriptDrawing {
public:
    // text on one line of an area, as a label is drawn.
    Frame drawn(std::string_view text, TextAlignment alignment = TextAlignment::left) const {
        Frame frame = blankFrame(areaWidth, areaHeight);
        FrameSurface surface(frame);
        // The background has to be exactly White, because isInk counts every other colour as ink.
        fillRect(surface.cairo(), frame.bounds(), White);
        TextInArea label;
        label.text = text;
        label.font = formFont;
        label.alignment = alignment;
        drawTextInArea(context(surface), frame.bounds(), label);
        // Cairo may hold drawing back until a flush, so this comes before the frame is handed out.
        surface.flush();
        return frame;
    }

    // text laid out as the host lays it out, in colour runs (lengths in bytes).
    Frame drawnInColours(std::string_view text, const std::vector<ColorRun>& runs) const {
        Frame frame = blankFrame(areaWidth, areaHeight);
        FrameSurface surface(frame);
        fillRect(surface.cairo(), frame.bounds(), White);
        const TextLayout layout(text, formFont, {areaWidth, TextWrap::none, TextAlignment::left}, fonts_);
        TextLook look;
        // The look keeps only a pointer, so runs must live until the drawing call is done.
        look.colorRuns = &runs;
        drawLaidOutText(context(surface), text, formFont, layout, {0, 0, frame.bounds()}, look);
        surface.flush();
        return frame;
    }

    // What the form's font alone draws for text: the missing-glyph box for a character it lacks.
    Frame drawnWithoutFallback(std::string_view text) const {
        Frame frame = blankFrame(areaWidth, areaHeight);
        FrameSurface surface(frame);
        cairo_t* cairo = surface.cairo();
        fillRect(cairo, frame.bounds(), White);
        PangoAttrList* noFallback = pango_attr_list_new();
        // The list takes over the attribute, so only the list is released below. With fallback
        // off, Pango does not look in other fonts for a character this one lacks.
        pango_attr_list_insert(noFallback, pango_attr_fallback_new(FALSE));
        PangoLayout* layout = fonts_.lineLayout(formFont, 1, text, false, noFallback);
        pango_attr_list_unref(noFallback);
        setSourceColor(cairo, Black);
        // Pango draws a layout line with its baseline at the current point. Without moving down by
        // the ascent, most of the glyphs would fall above the frame.
        cairo_move_to(cairo, 0, fonts_.metrics(formFont).ascent);
        pango_cairo_show_layout_line(cairo, pango_layout_get_line_readonly(layout, 0));
        // The line belongs to the layout, so the layout is released only after the line is drawn.
        g_object_unref(layout);
        surface.flush();
        return frame;
    }

    // Glyphs of text that no font had (drawn as boxes).
    int missingGlyphs(std::string_view text) const {
        PangoLayout* layout = fonts_.lineLayout(formFont, 1, text, false);
        int missing = 0;
        // A line is a list of runs, and text that needs several fonts is split into several of
        // them, so all are walked.
        for (GSList* run = pango_layout_get_line_readonly(layout, 0)->runs; run != nullptr; run = run->next) {
            const PangoGlyphString* glyphs = static_cast<PangoGlyphItem*>(run->data)->glyphs;
            // Pango sets this flag in the glyph number when no font covers the character; the
            // other bits hold the character itself, hence a bit test and not an equality.
            for (int glyph = 0; glyph < glyphs->num_glyphs; ++glyph)
                if ((glyphs->glyphs[glyph].glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0) ++missing;
        }
        g_object_unref(layout);
        return missing;
    }

    const CairoTextMeasure& fonts() const { return fonts_; }

private:
    // The context borrows the surface's cairo and this object's fonts, so it must not outlive
    // either. Measuring and drawing get the same fonts object.
    DrawingContext context(const FrameSurface& surface) const {
        DrawingContext context;
        context.cairo = surface.cairo();
        context.measure = &fonts_;
        context.fonts = &fonts_;
        return context;
    }

    CairoTextMeasure fonts_;
};

struct LetterPair {
    const char* script;
    const char* first;
    const char* second;
};

// GoogleTest finds this by argument type and shows the script's name for a failing parameter.
void PrintTo(const LetterPair& pair, std::ostream* out) { *out << pair.script; }

class ScriptLetters : public ::testing::TestWithParam<LetterPair> {
protected:
    ScriptDrawing drawing;
};

// The last argument names each case after its script, so script names must be unique and made of
// letters, digits or underscores. The cases pass only where fonts for these scripts are installed.
INSTANTIATE_TEST_SUITE_P(InFallbackFonts, ScriptLetters,
                         ::testing::Values(LetterPair{"Chinese", "\xE4\xB8\xAD", "\xE6\x96\x87"},         // 中 文
                                           LetterPair{"Japanese", "\xE3\x81\x82", "\xE3\x82\xAB"},        // あ カ
                                           LetterPair{"Emoji", "\xF0\x9F\x98\x80", "\xF0\x9F\x9A\x80"},   // 😀 🚀
                                           LetterPair{"Arabic", "\xD8\xA8", "\xD8\xB9"},                  // ب ع
                                           LetterPair{"Devanagari", "\xE0\xA4\x95", "\xE0\xA4\xB7"},      // क ष
                                           LetterPair{"Thai", "\xE0\xB8\x81", "\xE0\xB8\x82"}),           // ก ข
                         [](const ::testing::TestParamInfo<LetterPair>& info) { return std::string(info.param.script); });

TEST_P(ScriptLetters, DrawDifferentlyFromOneAnotherAndFromTheMissingGlyphBox) {
    const LetterPair& pair = GetParam();
    for (const char* letter : {pair.first, pair.second}) {
        EXPECT_EQ(drawing.missingGlyphs(letter), 0) << letter << ": some font has it";
        const Frame drawn = drawing.drawn(letter);
        EXPECT_GT(countPixels(drawn, drawn.bounds(), isInk), 10) << letter;
        EXPECT_GT(countDifferences(drawn, drawing.drawnWithoutFallback(letter), drawn.bounds()), 10)
            << letter << " is drawn as the box the form's font has for it";
    }
    // Guards against a fallback that gives every letter of a script the same picture.
    const Frame first = drawing.drawn(pair.first);
    EXPECT_GT(countDifferences(first, drawing.drawn(pair.second), first.bounds()), 10) << "two letters alike";
}

TEST(ScriptShaping, AnArabicWordIsJoinedNarrowerThanItsLettersApart) {
    const ScriptDrawing drawing;
    const std::vector<std::string> letters{"\xD8\xA8", "\xD9\x8A", "\xD8\xAA"};  // ب ي ت
    const std::string word = letters[0] + letters[1] + letters[2];
    const PixelRect joined = boundsOfPixels(drawing.drawn(word), isInk);
    int apart = 0;
    double advancesApart = 0;
    for (const std::string& letter : letters) {
        // Ink widths leave out the blank beside each letter, so a narrower word cannot come from
        // closer spacing alone: the letter shapes themselves must change or overlap.
        apart += boundsOfPixels(drawing.drawn(letter), isInk).width;
        advancesApart += drawing.fonts().advance(formFont, letter);
    }
    // An empty drawing has width 0 and would pass the comparison below.
    ASSERT_GT(joined.width, 0);
    EXPECT_LT(joined.width, apart);
    EXPECT_LT(drawing.fonts().advance(formFont, word), advancesApart) << "the layout measures the joined forms";
}

TEST(ScriptShaping, AHebrewLineIsRightAlignedAndItsFirstLetterStandsRightmost) {
    const ScriptDrawing drawing;
    const std::string line = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D";  // שלום עולם
    const PixelRect ink = boundsOfPixels(drawing.drawn(line), isInk);
    // The three pixels allow for the blank beside the last glyph: the ink must end at 157 or
    // further right.
    EXPECT_GE(ink.right(), areaWidth - 3) << "a left-aligned Hebrew line starts at the right";
    EXPECT_GT(ink.x, areaWidth / 2);
    // The first letter in red: it is the rightmost ink of the line.
    const Frame coloured = drawing.drawnInColours(line, {{2, red}, {line.size() - 2, Black}});
    // A Hebrew letter takes two bytes in UTF-8, so of the line's 17 bytes the first run colours 2
    // red and the second 15 black.
    const PixelRect first = boundsOfPixels(coloured, isRed);
    const PixelRect rest = boundsOfPixels(coloured, isBlackInk);
    ASSERT_GT(first.width, 0);
    ASSERT_GT(rest.width, 0);
    // One pixel of overlap is allowed where antialiased edges share a column.
    EXPECT_GE(first.x, rest.right() - 1);
    EXPECT_GE(first.right(), areaWidth - 3);
}

// Thai is written without blanks between words: a wrapped Thai line breaks between two words
// of the dictionary, never inside one, as Pango breaks it when it draws.
TEST(ScriptShaping, AThaiLineWrapsBetweenWordsWhereNoBlankStands) {
    const CairoTextMeasure fonts;
    const std::vector<std::string> words{
        "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5",              // สวัสดี
        "\xE0\xB8\x84\xE0\xB8\xA3\xE0\xB8\xB1\xE0\xB8\x9A",                                      // ครับ
        "\xE0\xB8\x82\xE0\xB8\xAD\xE0\xB8\x9A\xE0\xB8\x84\xE0\xB8\xB8\xE0\xB8\x93",              // ขอบคุณ
        "\xE0\xB8\xA1\xE0\xB8\xB2\xE0\xB8\x81",                                                  // มาก
    };
    std::string text;
    std::vector<std::size_t> wordEnds;
    for (int round = 0; round < 3; ++round)
        for (const std::string& word : words) {
            text += word;
            // Ends are added in rising order (18, 30, 48, 57, 75 and so on up to 171), which the
            // binary search below relies on.
            wordEnds.push_back(text.size());
        }
    const double widest = fonts.advance(formFont, words[2]);
    const TextLayout layout(text, formFont, {2.5 * widest, TextWrap::words, TextAlignment::left}, fonts);
    // The last line ends at the end of the text, which is a word end anyway. More than two lines
    // ensure that at least two real breaks are tested.
    ASSERT_GT(layout.lineCount(), 2u);
    for (std::size_t index = 0; index < layout.lineCount(); ++index) {
        const std::size_t end = layout.line(index).end;
        EXPECT_TRUE(std::binary_search(wordEnds.begin(), wordEnds.end(), end)) << "line " << index << " ends at " << end;
    }
}

TEST(ScriptShaping, ALongParagraphMeasuresEachWordAsItIsShapedAlone) {
    const CairoTextMeasure fonts;
    const std::vector<std::string> words{"Every", "\xD8\xA8\xD9\x8A\xD8\xAA", "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7",
                                         "\xE4\xB8\xAD\xE6\x96\x87", "\xF0\x9F\x98\x80", "AVATAR", "\xE0\xB8\x81\xE0\xB8\xB2"};
    std::string paragraph;
    std::vector<std::pair<std::size_t, std::size_t>> placed;  // each word's byte range
    for (int round = 0; paragraph.size() < 3000; ++round)
        for (const std::string& word : words) {
            // The range is taken before the word is appended and leaves out the blank after it:
            // the first two are 0 to 5 and 6 to 12. A round adds 49 bytes, so the loop stops after
            // 62 rounds, at 3038.
            placed.emplace_back(paragraph.size(), paragraph.size() + word.size());
            paragraph += word + " ";
        }
    const std::vector<std::size_t> starts = characterStarts(paragraph);
    const std::vector<double> advances = fonts.characterAdvances(formFont, paragraph, starts);
    // The starts include the end of the text as one extra entry; the sums below index advances on
    // that footing.
    ASSERT_EQ(advances.size(), starts.size() - 1);
    for (const auto& [begin, end] : placed) {
        double sum = 0;
        // Whole words are summed because the characters of a cluster share its width, so single
        // advances say little by themselves.
        for (std::size_t index = 0; index + 1 < starts.size(); ++index)
            if (starts[index] >= begin && starts[index] < end) sum += advances[index];
        const std::string_view word = std::string_view(paragraph).substr(begin, end - begin);
        // The tolerance covers only the rounding of the sum; a changed shape or kerning would
        // exceed it.
        EXPECT_NEAR(sum, fonts.advance(formFont, word), 1e-9) << "at " << begin;
    }
}

}  // namespace
}  // namespace host::render

// The layout of texts: where lines break and where each character stands, both ways, at
// scale 1 and 2, measured with known advances (KnownMeasure.h).

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <ostream>

#include "host/runtime/text/TextLayout.h"
#include "host_fields/KnownMeasure.h"

namespace host {
namespace {

// Lays out short literal texts with fixed advances and checks lines, carets and pixels against
// sums worked out by hand. Two value-parameterized suites cover line breaking and the trip from
// pixels to a caret and back; the plain tests cover wraps, alignment, hit testing and emoji. The
// layouts all come from layOut, which measures with this one object. The expected numbers rest on
// its advances: a and b are 6 wide, i is 2, m is 10, a blank is 3, and a line is 12 high. A change
// to any of these shifts the expectations below.
const testing::KnownMeasure measure;

TextLayout layOut(std::string_view text, double width, TextWrap wrap = TextWrap::words,
                  TextAlignment alignment = TextAlignment::left) {
    // The braces fill the layout's options by position: width, wrap, alignment. The width is in
    // pixels at scale 1, and scaling happens only in the calls whose names end in AtScale.
    return TextLayout(text, Font{}, {width, wrap, alignment}, measure);
}

// The lines as the texts they show, a wrap marked with "|" after the line.
std::vector<std::string> shownLines(std::string_view text, const TextLayout& layout) {
    std::vector<std::string> lines;
    for (std::size_t index = 0; index < layout.lineCount(); ++index) {
        const TextLayout::Line line = layout.line(index);
        lines.push_back(std::string(text.substr(line.begin, line.end - line.begin)) + (line.wrapped ? "|" : ""));
    }
    return lines;
}

struct BreakCase {
    std::string name;
    std::string text;
    double width;
    TextWrap wrap;
    std::vector<std::string> lines;
    // The case as a failing test names it.
    friend void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }
};

class LineBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreakTest, BreaksWhereTheCaseSays) {
    const BreakCase& sample = GetParam();
    const TextLayout layout = layOut(sample.text, sample.width, sample.wrap);
    EXPECT_EQ(shownLines(sample.text, layout), sample.lines);
    // Empty lines count at full height: "\r\r" gives three lines and 36 pixels, and an empty text
    // still gives 12.
    EXPECT_EQ(layout.height(), static_cast<int>(sample.lines.size()) * 12);
}

// "aaa" is 18 pixels wide, "aaa bbb" 39.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreakTest,
    ::testing::Values(
        BreakCase{"WordsThatFitStayOnOneLine", "aaa bbb ccc", 100, TextWrap::words, {"aaa bbb ccc"}},
        BreakCase{"WrapsAtTheLastBlankThatFits", "aaa bbb ccc", 40, TextWrap::words, {"aaa bbb |", "ccc"}},
        BreakCase{"ALineThatFitsExactlyStays", "aaa bbb ccc", 39, TextWrap::words, {"aaa bbb |", "ccc"}},
        BreakCase{"OnePixelLessWrapsEarlier", "aaa bbb ccc", 38, TextWrap::words, {"aaa |", "bbb |", "ccc"}},
        BreakCase{"TrailingBlanksHangPastTheEdge", "aaa    bbb", 18, TextWrap::words, {"aaa    |", "bbb"}},
        BreakCase{"ALongWordBreaksInside", "abcdefghjk", 20, TextWrap::words, {"abc|", "def|", "ghj|", "k"}},
        BreakCase{"ALongWordAfterAShortOne", "ab abcdefghjk", 20, TextWrap::words, {"ab |", "abc|", "def|", "ghj|", "k"}},
        BreakCase{"NarrowLettersFitMore", "abcdefghij", 20, TextWrap::words, {"abc|", "def|", "ghij"}},
        BreakCase{"ANarrowLineStillTakesOneCharacter", "mmm", 4, TextWrap::words, {"m|", "m|", "m"}},
        BreakCase{"AfterAHyphen", "well-known", 40, TextWrap::words, {"well-|", "known"}},
        BreakCase{"BetweenIdeographs", "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97", 12, TextWrap::words,
                  {"\xE4\xB8\xAD\xE6\x96\x87|", "\xE5\xAD\x97"}},
        BreakCase{"NeverInsideACharacter", "e\xCC\x81" "e\xCC\x81" "e\xCC\x81", 12, TextWrap::words,
                  {"e\xCC\x81" "e\xCC\x81|", "e\xCC\x81"}},
        BreakCase{"ExplicitBreaksStay", "ab\rcd", 100, TextWrap::words, {"ab", "cd"}},
        BreakCase{"ABreakAtTheEndStartsAnEmptyLine", "ab\r", 100, TextWrap::words, {"ab", ""}},
        BreakCase{"EmptyLinesBetweenBreaks", "\r\r", 100, TextWrap::words, {"", "", ""}},
        BreakCase{"EveryKindOfLineBreak", "a\r\nb\nc", 100, TextWrap::words, {"a", "b", "c"}},
        BreakCase{"WrappingWithinParagraphs", "aaa bbb\raaa bbb", 20, TextWrap::words, {"aaa |", "bbb", "aaa |", "bbb"}},
        BreakCase{"AnEmptyTextHasOneLine", "", 100, TextWrap::words, {""}},
        BreakCase{"WithoutWrappingOnlyBreaksCount", "aaa bbb ccc\rd", 10, TextWrap::none, {"aaa bbb ccc", "d"}}),
    [](const ::testing::TestParamInfo<BreakCase>& info) { return info.param.name; });

// Positions to pixels and back: "aim bb" has its gaps at x 0, 6, 8, 18, 21, 27, 33.
struct PlaceCase {
    std::string name;
    int scale;
    double x;  // frame pixels at scale, from the area's left
    double y;
    std::size_t position;
    // The case as a failing test names it.
    friend void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }
};

class PositionTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PositionTest, PixelsAndPositionsMeetAtEveryScale) {
    const PlaceCase& sample = GetParam();
    const std::string text = "aim bb\rsecond";
    const TextLayout layout = layOut(text, 100);
    const Caret caret = layout.caretAtScale(sample.x, sample.y, sample.scale);
    EXPECT_EQ(caret.position, sample.position);
    // Back again: the gap's own pixel is the same gap, at the same place times the scale.
    const double gapX = layout.xAtScale(caret, sample.scale);
    // Comparing doubles exactly is sound here, since the gaps are whole pixels and the scales are
    // 1 and 2.
    EXPECT_EQ(gapX, layout.xOf(caret) * sample.scale);
    // Reusing the sample's y keeps the way back on the same line, and the comparison covers the
    // whole caret, not just its position.
    EXPECT_EQ(layout.caretAtScale(gapX, sample.y, sample.scale), caret);
}

// The nearer gap wins. Between the gaps at 0 and 6 the middle is 3, so 2.9 gives position 0 and
// 3.1 gives 1; at scale 2, x 15 is 7.5 unscaled, past the middle of 6 and 8, and gives 2. Lines
// are 12 high, so y 11 is on the first line and 13 on the second.
INSTANTIATE_TEST_SUITE_P(
    Cases, PositionTest,
    ::testing::Values(PlaceCase{"LeftOfTheTextAtScale1", 1, -5, 3, 0}, PlaceCase{"LeftOfTheTextAtScale2", 2, -10, 6, 0},
                    PlaceCase{"NearerTheGapBeforeAtScale1", 1, 2.9, 3, 0},
                    PlaceCase{"NearerTheGapAfterAtScale1", 1, 3.1, 3, 1},
                    PlaceCase{"NearerTheGapAfterAtScale2", 2, 6.2, 6, 1},
                    PlaceCase{"ANarrowLetterAtScale2", 2, 15, 6, 2},
                    PlaceCase{"AWideLetterAtScale1", 1, 13.5, 3, 3},
                    PlaceCase{"PastTheLineEndAtScale1", 1, 90, 11, 6},
                    PlaceCase{"PastTheLineEndAtScale2", 2, 180, 22, 6},
                    PlaceCase{"TheSecondLineAtScale1", 1, 7, 13, 8},
                    PlaceCase{"TheSecondLineAtScale2", 2, 14, 26, 8},
                    PlaceCase{"BelowTheTextIsItsLastLine", 1, 200, 400, 13},
                    PlaceCase{"AboveTheTextIsItsFirstLine", 2, 12, -50, 1}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

TEST(TextLayoutTest, XOfEachPositionAndTheLineTops) {
    const TextLayout layout = layOut("aim bb\rsecond", 100);
    const double expected[] = {0, 6, 8, 18, 21, 27, 33};
    // Seven gaps for six characters: position 6, where the break stands, is the gap after the last
    // b.
    for (std::size_t position = 0; position < 7; ++position)
        EXPECT_EQ(layout.xOf(position, 0), expected[position]) << position;
    EXPECT_EQ(layout.lineTopAtScale(1, 1), 12);
    EXPECT_EQ(layout.lineTopAtScale(1, 2), 24);
    EXPECT_EQ(layout.xAtScale({3, false}, 2), 36);
}

TEST(TextLayoutTest, AWrapIsTheEndOfTheUpperLineOrTheStartOfTheLowerOne) {
    // "aaa bbb " wraps before "ccc" at 8 (x 42 on line 0, hanging blank included; x 0 on line 1).
    const TextLayout layout = layOut("aaa bbb ccc", 40);
    ASSERT_EQ(layout.lineCount(), 2u);
    EXPECT_EQ(layout.lineOf({8, false}), 1u);
    EXPECT_EQ(layout.lineOf({8, true}), 0u);
    // 18 + 3 + 18 + 3 = 42, which is past the layout's width of 40: the hanging blank keeps its
    // full advance and is not cut off at the edge.
    EXPECT_EQ(layout.xOf({8, true}), 42);
    EXPECT_EQ(layout.xOf({8, false}), 0);
    // A point past the upper line's end lands at its end, the caret staying on that line.
    EXPECT_EQ(layout.caretAt(60, 5), (Caret{8, true}));
    // y 15 lies on the second line, so the same position 8 comes back with the flag unset.
    EXPECT_EQ(layout.caretAt(0, 15), (Caret{8, false}));
    // The end of the text is no wrap, whatever the caret says.
    EXPECT_EQ(layout.lineOf({11, true}), 1u);
}

TEST(TextLayoutTest, AlignmentPlacesEachLineByWhatShowsOfIt) {
    // Lines "aaa " (wrapped: 18 pixels show) and "bb" (12), in 30 pixels.
    const TextLayout centred = layOut("aaa bb", 30, TextWrap::words, TextAlignment::center);
    ASSERT_EQ(centred.lineCount(), 2u);
    EXPECT_EQ(centred.line(0).left, 6);
    EXPECT_EQ(centred.line(1).left, 9);
    EXPECT_EQ(centred.xOf(1, 0), 12);
    const TextLayout right = layOut("aaa bb", 30, TextWrap::words, TextAlignment::right);
    EXPECT_EQ(right.line(0).left, 12);
    EXPECT_EQ(right.line(1).left, 18);
    EXPECT_EQ(right.caretOnLine(1, 17).position, 4u) << "left of the line's start is its start";
}

// This asks which character covers the point, not which gap is nearer: at 7.9 the nearest gap is
// position 2, yet the character is still the i at 1.
TEST(TextLayoutTest, TheCharacterUnderAPoint) {
    const TextLayout layout = layOut("aim bb\rx", 100);
    EXPECT_EQ(layout.characterAt(7, 5), 1u) << "the i runs from 6 to 8";
    EXPECT_EQ(layout.characterAt(7.9, 5), 1u);
    EXPECT_EQ(layout.characterAt(17, 5), 2u);
    EXPECT_EQ(layout.characterAt(90, 5), 5u) << "past the end: the line's last character";
    EXPECT_EQ(layout.characterAt(-3, 5), 0u);
    EXPECT_EQ(layout.characterAt(50, 14), 7u);
}

TEST(TextLayoutTest, EmojiWithTheirModifiersAreOneCharacter) {
    // A thumbs-up with a skin tone, a family joined by zero-width joiners, a flag.
    const std::string text = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"
                             "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"
                             "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";
    const TextLayout layout = layOut(text, 100);
    const std::vector<TextLayout::Stop> stops = layout.stops(0);
    ASSERT_EQ(stops.size(), 4u);
    EXPECT_EQ(stops[1].position, 8u);
    EXPECT_EQ(stops[2].position, 26u);
    EXPECT_EQ(stops[3].x, 18);
}

}  // namespace
}  // namespace host

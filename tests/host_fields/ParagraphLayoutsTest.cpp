// The paragraphs a measure keeps laid out: a text laid out again after an edit measures only
// the paragraph the edit changed, and lays out exactly as a text laid out afresh.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_fields/KnownMeasure.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/objects/KeptLayouts.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/text/TextLayout.h"
#include "host/runtime/objects/KeptLayouts.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/text/TextLayout.h"

namespace host {
namespace {

// The known advances, counting the paragraphs it measures.
class CountingMeasure final : public TextMeasure {
public:
    double advance(const Font& font, std::string_view text) const override { return known_.advance(font, text); }
    FontMetrics metrics(const Font& font) const override { return known_.metrics(font); }
    std::vector<double> characterAdvances(const Font& font, std::string_view paragraph,
                                          std::span<const std::size_t> starts) const override {
        measured.emplace_back(paragraph);
        return TextMeasure::characterAdvances(font, paragraph, starts);
    }
    mutable std::vector<std::string> measured;

private:
    testing::KnownMeasure known_;
};

const Font font{"Known", 8, Black, false};
const LayoutOptions wrapped{40, TextWrap::words, TextAlignment::left};

void expectSameLayout(const TextLayout& kept, const TextLayout& fresh) {
    ASSERT_EQ(kept.lineCount(), fresh.lineCount());
    for (std::size_t line = 0; line < kept.lineCount(); ++line) {
        const TextLayout::Line a = kept.line(line);
        const TextLayout::Line b = fresh.line(line);
        EXPECT_EQ(a.begin, b.begin) << line;
        EXPECT_EQ(a.end, b.end) << line;
        EXPECT_EQ(a.next, b.next) << line;
        EXPECT_EQ(a.wrapped, b.wrapped) << line;
        EXPECT_DOUBLE_EQ(a.left, b.left) << line;
        EXPECT_DOUBLE_EQ(a.width, b.width) << line;
        const std::vector<TextLayout::Stop> stopsA = kept.stops(line);
        const std::vector<TextLayout::Stop> stopsB = fresh.stops(line);
        ASSERT_EQ(stopsA.size(), stopsB.size()) << line;
        for (std::size_t stop = 0; stop < stopsA.size(); ++stop) {
            EXPECT_EQ(stopsA[stop].position, stopsB[stop].position) << line << " " << stop;
            EXPECT_DOUBLE_EQ(stopsA[stop].x, stopsB[stop].x) << line << " " << stop;
            EXPECT_DOUBLE_EQ(stopsA[stop].left, stopsB[stop].left) << line << " " << stop;
            EXPECT_DOUBLE_EQ(stopsA[stop].right, stopsB[stop].right) << line << " " << stop;
        }
    }
}

TEST(ParagraphLayouts, AnEditLaysOutAgainOnlyTheParagraphItChanged) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
        std::vector<std::string> measuredAgain;
    };
    const std::vector<Case> cases{
        {"a letter typed in the middle paragraph", "one two three\rfour five\rsix", "one two three\rfour fXive\rsix",
         {"four fXive"}},
        {"a line broken in two", "one two three\rfour five\rsix", "one two three\rfour\r five\rsix", {"four", " five"}},
        {"two paragraphs joined", "one\rtwo\rthree", "onetwo\rthree", {"onetwo"}},
        {"a line break of two characters", "one\r\ntwo", "one\r\ntwo!", {"two!"}},
        {"nothing changed", "one\rtwo", "one\rtwo", {}},
    };
    for (const Case& edit : cases) {
        SCOPED_TRACE(edit.name);
        const CountingMeasure measure;
        const TextLayout first(edit.before, font, wrapped, measure);
        measure.measured.clear();
        const TextLayout again(edit.after, font, wrapped, measure);
        EXPECT_EQ(measure.measured, edit.measuredAgain);
        const CountingMeasure fresh;
        expectSameLayout(again, TextLayout(edit.after, font, wrapped, fresh));
    }
}

// A long paragraph of words of many lengths, as a person writes them.
std::string wordsOf(std::size_t length) {
    const std::vector<std::string> words{"every", "look", "of", "a", "button", "is", "picture", "from", "the", "image",
                                         "table,", "drawn", "at", "place", "item", "and", "kept", "until", "it", "changes;"};
    // Chosen by a fixed sequence that does not repeat within a paragraph, so that each
    // edit is the only way to make one text of the other.
    std::string text;
    std::uint32_t seed = 12345;
    while (text.size() < length) {
        seed = seed * 1103515245u + 12345u;
        text += words[(seed >> 16) % words.size()] + " ";
    }
    return text;
}

// Different words of six letters, each with its blank: lines hold five of them exactly.
std::string sixLetterWordsOf(std::size_t length) {
    std::string text;
    for (int word = 0; text.size() < length; ++word) {
        std::string letters = "abcdef";
        for (int place = 0, rest = word; place < 3; ++place, rest /= 26) letters[static_cast<std::size_t>(5 - place)] = static_cast<char>('a' + rest % 26);
        text += letters + " ";
    }
    return text;
}

std::string inserted(std::string text, std::size_t at, std::string_view what) { return text.insert(at, what); }
std::string erased(std::string text, std::size_t at, std::size_t count) { return text.erase(at, count); }

// An edit of a long paragraph lays out again from its old layout only the lines around the
// edit, and must come out exactly as a fresh layout: every case here goes wrong if the new
// lines stop before they line up with the old ones, start too late, or misplace the rest.
TEST(ParagraphLayouts, ALongParagraphReBrokenAfterAnEditIsLaidOutAsAfresh) {
    const LayoutOptions options{200, TextWrap::words, TextAlignment::left};
    const std::string words = wordsOf(3000);
    const std::string middle = words.substr(0, 1500);
    // Words that fill a line exactly five at a time: taking one out moves every later break.
    const std::string even = sixLetterWordsOf(2400);
    // A word longer than many lines, broken by character where it passes the width.
    const std::string longWord(5000, 'w');
    const std::string withLongWord = words.substr(0, 600) + longWord + " " + words.substr(0, 600);
    // The start of a line past the middle whose line above has room for one more letter:
    // a blank typed after that line's first letter moves the letter up.
    const CountingMeasure lines;
    const TextLayout laidOut(words, font, options, lines);
    std::size_t lineStart = 0;
    for (std::size_t line = laidOut.lineCount() / 2; line < laidOut.lineCount() && lineStart == 0; ++line)
        if (laidOut.line(line - 1).width + 6 + 3 <= options.width) lineStart = laidOut.line(line).begin;
    ASSERT_NE(lineStart, 0u);

    struct Case {
        const char* name;
        std::string before;
        std::string after;
        // Past an edit in a long paragraph, less than this is measured again (0: the edit
        // changes paragraphs, laid out afresh).
        std::size_t measuredBelow;
    };
    constexpr std::size_t aroundTheEdit = 1200;
    const std::size_t theRestFromTheEdit = even.size() - 600;
    // Every line of a long word past an edit in it changes: they are broken again to its end.
    const std::size_t restOfTheLongWord = withLongWord.size() - 600 - 2400;
    const std::vector<Case> cases{
        {"a letter typed at the start", words, "x" + words, aroundTheEdit},
        {"a letter typed in the middle of a word", words, inserted(words, 1503, "x"), aroundTheEdit},
        {"a word typed between words", words, inserted(words, 1500, "inserted "), aroundTheEdit},
        {"a letter typed at the end", words, words + "x", aroundTheEdit},
        {"a letter taken from the start", words, words.substr(1), aroundTheEdit},
        {"a blank typed into a line's first word moves its start up", words, inserted(words, lineStart + 1, " "), aroundTheEdit},
        {"a long word pasted into a line", words, inserted(words, 1500, std::string(300, 'q')), aroundTheEdit + 300},
        {"a word taken out moves every later break", even, erased(even, 700, 7), theRestFromTheEdit},
        {"a word put in moves every later break", even, inserted(even, 700, "abcdef "), theRestFromTheEdit},
        {"a character of two bytes typed", words, inserted(words, 1500, "\xC3\xA9"), aroundTheEdit},
        {"a letter typed into a long word", withLongWord, inserted(withLongWord, 600 + 2500, "x"), restOfTheLongWord},
        {"a blank typed into a long word", withLongWord, inserted(withLongWord, 600 + 2500, " "), restOfTheLongWord},
        {"a paragraph split", words, inserted(words, 1500, "\r"), 0},
        {"two paragraphs joined", middle + "\r" + middle, middle + middle, 0},
        {"a paragraph split and typed into", words + "\r" + words, inserted(words + "\r" + words, 3100, "typed "), aroundTheEdit},
        {"a paragraph typed into before two others", words + "\r\n" + middle + "\r" + middle,
         inserted(words + "\r\n" + middle + "\r" + middle, 100, "typed "), aroundTheEdit},
        {"a line break typed between a line break's two characters", middle + "\r\n" + middle,
         inserted(middle + "\r\n" + middle, 1501, "\r"), 0},
    };
    for (const Case& edit : cases) {
        SCOPED_TRACE(edit.name);
        const CountingMeasure measure;
        const TextLayout before(edit.before, font, options, measure);
        measure.measured.clear();
        const TextLayout after(edit.after, font, options, measure, &before, edit.before);
        const CountingMeasure fresh;
        expectSameLayout(after, TextLayout(edit.after, font, options, fresh));
        if (edit.measuredBelow > 0) {
            ASSERT_FALSE(measure.measured.empty());
            for (const std::string& measured : measure.measured) EXPECT_LT(measured.size(), edit.measuredBelow);
        }
    }
}

TEST(ParagraphLayouts, AParagraphIsKeptForEachWidthAndFontItIsLaidOutIn) {
    const CountingMeasure measure;
    const std::string text = "some words that wrap";
    const TextLayout narrow(text, font, wrapped, measure);
    const TextLayout wide(text, font, {400, TextWrap::words, TextAlignment::left}, measure);
    EXPECT_EQ(measure.measured.size(), 2u);
    EXPECT_GT(narrow.lineCount(), wide.lineCount());
    const Font bold{"Known", 8, Black, true};
    const TextLayout inBold(text, bold, wrapped, measure);
    EXPECT_EQ(measure.measured.size(), 3u);
}

}  // namespace
}  // namespace host

namespace host {
namespace {

// An object's text asked for again and again (to keep the cursor in view, to draw the rows a
// key changed, ...) is laid out once.
TEST(KeptLayouts, TheSameTextInTheSameFontAndOptionsIsLaidOutOnce) {
    const CountingMeasure measure;
    const auto made = makeObjectOf<FieldObject>("notes");
    Object& field = *made;
    field.assignText("one\rtwo");
    const auto first = keptLayoutOf(field, font, wrapped, measure);
    EXPECT_EQ(keptLayoutOf(field, font, wrapped, measure), first);
    EXPECT_EQ(measure.measured.size(), 2u);
    // Another text, another width: laid out anew, and each as a fresh layout would be.
    field.assignText("one\rtwo!");
    const auto edited = keptLayoutOf(field, font, wrapped, measure);
    EXPECT_NE(edited, first);
    const CountingMeasure fresh;
    expectSameLayout(*edited, TextLayout("one\rtwo!", font, wrapped, fresh));
    field.assignText("one\rtwo");
    const LayoutOptions wider{80, TextWrap::words, TextAlignment::left};
    EXPECT_NE(keptLayoutOf(field, font, wider, measure), first);
    EXPECT_EQ(keptLayoutOf(field, font, wrapped, measure), first) << "still kept";
}

}  // namespace
}  // namespace host

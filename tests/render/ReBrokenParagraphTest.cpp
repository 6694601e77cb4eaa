// A long paragraph re-broken after an edit from its old layout, measured by the real shaping:
// the window of text it measures again must shape as the whole paragraph does, in every
// script a note may hold, so that its lines and caret places equal a fresh layout's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/render/CairoTextMeasure.h"
#include "host/runtime/text/TextLayout.h"

namespace host::render {
namespace {

const Font noteFont{"Liberation Sans", 10, Black, false};
const LayoutOptions wrapped{180, TextWrap::words, TextAlignment::left};

// Words of many scripts (clusters, marks, wide ideographs without blanks, emoji), repeated
// in an order that does not repeat within the paragraph.
std::string wordsOf(std::size_t length) {
    const std::vector<std::string> words{"every",
                                         "look,",
                                         "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE7\xAC\xA6\xE4\xB8\xB2",
                                         "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80",
                                         "\xE0\xB8\xA0\xE0\xB8\xB2\xE0\xB8\xA9\xE0\xB8\xB2\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2",
                                         "\xF0\x9F\x98\x80\xF0\x9F\x8E\x89",
                                         "caf\xC3\xA9",
                                         "picture",
                                         "Stra\xC3\x9F" "e"};
    std::string text;
    std::uint32_t seed = 7;
    while (text.size() < length) {
        seed = seed * 1103515245u + 12345u;
        text += words[(seed >> 16) % words.size()] + " ";
    }
    return text;
}

TEST(ReBrokenParagraph, ShapedWindowsLayOutAsTheWholeParagraph) {
    const CairoTextMeasure measure;
    const std::string words = wordsOf(2500);
    const std::string longWord(2000, 'w');
    const std::size_t wordAt = words.find(' ', 1200) + 1;
    const std::size_t wordLength = words.find(' ', wordAt) + 1 - wordAt;
    struct Case {
        const char* name;
        std::string after;
    };
    const std::vector<Case> cases{
        {"a letter typed at the start", "x" + words},
        {"a letter typed in the middle", std::string(words).insert(wordAt + 1, "x")},
        {"an ideograph typed in the middle", std::string(words).insert(wordAt, "\xE5\xAD\x97")},
        {"a word taken out", std::string(words).erase(wordAt, wordLength)},
        {"a letter typed at the end", words + "x"},
        {"a long word pasted", std::string(words).insert(wordAt, longWord)},
    };
    const TextLayout before(words, noteFont, wrapped, measure);
    for (const Case& edit : cases) {
        SCOPED_TRACE(edit.name);
        const TextLayout after(edit.after, noteFont, wrapped, measure, &before, words);
        const CairoTextMeasure freshMeasure;
        const TextLayout fresh(edit.after, noteFont, wrapped, freshMeasure);
        ASSERT_EQ(after.lineCount(), fresh.lineCount());
        for (std::size_t line = 0; line < fresh.lineCount(); ++line) {
            EXPECT_EQ(after.line(line).begin, fresh.line(line).begin) << line;
            EXPECT_EQ(after.line(line).end, fresh.line(line).end) << line;
            EXPECT_DOUBLE_EQ(after.line(line).width, fresh.line(line).width) << line;
            const std::vector<TextLayout::Stop> stops = after.stops(line);
            const std::vector<TextLayout::Stop> freshStops = fresh.stops(line);
            ASSERT_EQ(stops.size(), freshStops.size()) << line;
            for (std::size_t stop = 0; stop < stops.size(); ++stop) {
                EXPECT_EQ(stops[stop].position, freshStops[stop].position) << line << " " << stop;
                EXPECT_DOUBLE_EQ(stops[stop].x, freshStops[stop].x) << line << " " << stop;
            }
        }
    }
}

}  // namespace
}  // namespace host::render

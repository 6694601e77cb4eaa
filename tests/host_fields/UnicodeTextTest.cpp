// Texts in whole characters: the repair of broken UTF-8, character, word and line-break
// boundaries, and counts of code points.

#include <gtest/gtest.h>
#include <pango/pango.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "host/runtime/text/UnicodeText.h"

namespace host {
namespace {

// Characters that are more than one code point, and more than one byte.
const std::string composedE = "\xC3\xA9";               // é as one code point
const std::string decomposedE = "e\xCC\x81";            // e and a combining acute accent
const std::string ideograph = "\xE4\xB8\xAD";           // 中
const std::string grinning = "\xF0\x9F\x98\x80";        // 😀
const std::string thumbsUpWithTone = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";
const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
const std::string flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";
const std::string virama = "\xE0\xA5\x8D";  // Devanagari

TEST(UnicodeTextTest, RepairsWhatIsNoUtf8AndKeepsWhatIs) {
    struct Case {
        std::string given;
        std::string expected;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"gr\xC3\xBC\xC3\x9F", "gr\xC3\xBC\xC3\x9F"},            // UTF-8 stays
        {grinning + family, grinning + family},                   // so do four-byte sequences
        {"M\xFCnchen", "M\xC3\xBCnchen"},                         // a Latin-1 byte becomes its UTF-8
        {"cut \xE2\x82", "cut \xC3\xA2\xC2\x82"},                 // a sequence cut short
        {"x\xC3", "x\xC3\x83"},                                   // a lead byte at the very end
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                         // an overlong slash
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},             // a surrogate
        {"\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"}, // beyond U+10FFFF
        {"\xC3x\xA9", "\xC3\x83x\xC2\xA9"},                        // é split by a typed x
        {std::string("a\0b", 3), "a b"},
    };
    for (const Case& sample : cases) {
        EXPECT_EQ(validUtf8(sample.given), sample.expected);
        EXPECT_TRUE(isValidUtf8(validUtf8(sample.given)));
        EXPECT_EQ(isValidUtf8(sample.given), sample.given == sample.expected);
    }
}

TEST(UnicodeTextTest, EachCharacterIsOneStepWhateverItIsMadeOf) {
    for (const std::string& character :
         {composedE, decomposedE, ideograph, grinning, thumbsUpWithTone, family, flag, std::string("\r\n")}) {
        const std::string text = "a" + character + "b";
        SCOPED_TRACE(text);
        EXPECT_EQ(nextCharacter(text, 1), 1 + character.size());
        EXPECT_EQ(previousCharacter(text, 1 + character.size()), 1u);
        EXPECT_EQ(characterStarts(text), (std::vector<std::size_t>{0, 1, 1 + character.size(), text.size()}));
        for (std::size_t inside = 2; inside < 1 + character.size(); ++inside) {
            EXPECT_FALSE(isCharacterStart(text, inside)) << inside;
            EXPECT_EQ(characterStartAtOrBefore(text, inside), 1u) << inside;
        }
    }
}

// Where ASCII meets other characters: an ASCII letter takes the accents after it, a prefix
// mark takes the digit after it, a line break takes nothing after it, and "\r\n" is one.
TEST(UnicodeTextTest, CharacterStartsWhereAsciiMeetsOtherCharacters) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::size_t> starts;
    };
    const std::string zeroWidthJoiner = "\xE2\x80\x8D";
    const std::string arabicNumberSign = "\xD8\x80";
    const std::string combiningAcute = "\xCC\x81";
    const Case cases[] = {
        {"a line break of two characters between letters", "ab\r\ncd", {0, 1, 2, 4, 5, 6}},
        {"line breaks of two characters in a row", "\r\n\r\n", {0, 2, 4}},
        {"a lone carriage return before a pair", "\r\r\n", {0, 1, 3}},
        {"an accent on the first letter", "e" + combiningAcute + "x", {0, 3, 4}},
        {"an accent on the last letter", "xe" + combiningAcute, {0, 1, 4}},
        {"a prefix mark before a digit", "x" + arabicNumberSign + "1y", {0, 1, 4, 5}},
        {"a joiner after a letter", "a" + zeroWidthJoiner + "b", {0, 4, 5}},
        {"an accent after a line break stands alone", "\r" + combiningAcute, {0, 1, 3}},
        {"an emoji between letters", "a" + grinning + "b", {0, 1, 5, 6}},
    };
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.name);
        EXPECT_EQ(characterStarts(sample.text), sample.starts);
        for (std::size_t at = 0; at + 1 < sample.starts.size(); ++at)
            EXPECT_EQ(nextCharacter(sample.text, sample.starts[at]), sample.starts[at + 1]) << at;
        // From every offset, a character start or not, each step finds the starts around it.
        const std::vector<std::size_t>& starts = sample.starts;
        for (std::size_t offset = 0; offset <= sample.text.size(); ++offset) {
            const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
            const auto atOrAfter = std::lower_bound(starts.begin(), starts.end(), offset);
            const bool isStart = atOrAfter != starts.end() && *atOrAfter == offset;
            EXPECT_EQ(isCharacterStart(sample.text, offset), isStart) << offset;
            EXPECT_EQ(characterStartAtOrBefore(sample.text, offset), *std::prev(after)) << offset;
            EXPECT_EQ(nextCharacter(sample.text, offset), after == starts.end() ? sample.text.size() : *after) << offset;
            // (An offset inside a code point steps back from the code point's start.)
            const bool insideCodePoint =
                offset < sample.text.size() && (static_cast<unsigned char>(sample.text[offset]) & 0xC0) == 0x80;
            if (!insideCodePoint) {
                EXPECT_EQ(previousCharacter(sample.text, offset), offset == 0 ? 0 : *std::prev(atOrAfter)) << offset;
            }
        }
    }
}

TEST(UnicodeTextTest, CharacterStepsStopAtTheEnds) {
    EXPECT_EQ(nextCharacter("ab", 2), 2u);
    EXPECT_EQ(nextCharacter("ab", 9), 2u);
    EXPECT_EQ(previousCharacter("ab", 0), 0u);
    EXPECT_EQ(previousCharacter("ab", 9), 1u);
    EXPECT_EQ(characterStarts(""), (std::vector<std::size_t>{0}));
    EXPECT_TRUE(isCharacterStart("ab", 2));
    EXPECT_FALSE(isCharacterStart("ab", 3));
}

TEST(UnicodeTextTest, WordsAsADoubleClickAndCtrlWithTheArrowsTakeThem) {
    const std::string text = "one, two  " + composedE + "t" + composedE;
    // one(0-3) ","(3) " "(4) two(5-8) "  "(8-10) été(10-15)
    struct Case {
        std::size_t offset;
        std::size_t begin;
        std::size_t end;
    };
    const Case around[] = {{0, 0, 3}, {2, 0, 3}, {3, 3, 4}, {6, 5, 8}, {9, 8, 10}, {12, 10, 15}, {15, 10, 15}};
    for (const Case& sample : around) {
        const TextRange word = wordAround(text, sample.offset);
        EXPECT_EQ(word.begin, sample.begin) << sample.offset;
        EXPECT_EQ(word.end, sample.end) << sample.offset;
    }
    EXPECT_EQ(nextWordStart(text, 0), 5u);
    EXPECT_EQ(nextWordStart(text, 5), 10u);
    EXPECT_EQ(nextWordStart(text, 11), text.size());
    EXPECT_EQ(previousWordStart(text, text.size()), 10u);
    EXPECT_EQ(previousWordStart(text, 10), 5u);
    EXPECT_EQ(previousWordStart(text, 6), 5u);
    EXPECT_EQ(previousWordStart(text, 2), 0u);
    EXPECT_EQ(wordAround("", 0).end, 0u);
}

TEST(UnicodeTextTest, LinesMayBreakAfterBlanksAndHyphensAndBetweenIdeographs) {
    EXPECT_EQ(lineBreakOpportunities("ab cd"), (std::vector<std::size_t>{3, 5}));
    EXPECT_EQ(lineBreakOpportunities("well-known"), (std::vector<std::size_t>{5, 10}));
    EXPECT_EQ(lineBreakOpportunities(ideograph + ideograph), (std::vector<std::size_t>{3, 6}));
    EXPECT_EQ(lineBreakOpportunities(""), (std::vector<std::size_t>{0}));
    // Never inside a character: the combining accent stays with its letter.
    EXPECT_EQ(lineBreakOpportunities("a " + decomposedE), (std::vector<std::size_t>{2, 5}));
}

// A skin tone after a letter joins the letter (one character), though Pango's line breaking
// would let a line start at the skin tone.
TEST(UnicodeTextTest, NoLineStartsInsideACharacterThatPangoWouldBreak) {
    const std::string text = "ok\xF0\x9F\x8F\xBD go";  // ok🏽 go
    EXPECT_EQ(characterStarts(text), (std::vector<std::size_t>{0, 1, 6, 7, 8, 9}));
    EXPECT_EQ(lineBreakOpportunities(text), (std::vector<std::size_t>{7, 9}));
}

// Found one at a time, the places are the same, also where other texts are broken between two
// of them (they share the thread's attributes), and the text's end ends them.
TEST(UnicodeTextTest, LineBreaksFoundOneAtATimeAreTheSameWhateverIsBrokenBetween) {
    const std::string text = "one well-known " + ideograph + ideograph + " word after another";
    const std::vector<std::size_t> expected = lineBreakOpportunities(text);
    for (const bool interleaved : {false, true}) {
        SCOPED_TRACE(interleaved ? "another text broken between" : "alone");
        LineBreakFinder finder(text);
        LineBreakFinder other("some other words");
        std::vector<std::size_t> found;
        for (std::size_t guard = 0; guard < 100; ++guard) {
            if (interleaved) {
                lineBreakOpportunities("a text in between");
                other.next();
            }
            found.push_back(finder.next());
            if (found.back() == text.size()) break;
        }
        EXPECT_EQ(found, expected);
        EXPECT_EQ(finder.next(), text.size()) << "past the end";
    }
    EXPECT_EQ(LineBreakFinder("").next(), 0u);
}

// Clusters that Pango takes for one character where a code point at a time would make several
// caret stops: the cursor never stands between a letter and its marks, inside an emoji or
// between the two halves of a flag.
TEST(UnicodeTextTest, AClusterOfSeveralCodePointsIsOneCaretStop) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::size_t> starts;
    };
    const Case cases[] = {
        {"an emoji with a skin tone", thumbsUpWithTone + "x", {0, 8, 9}},
        {"two flags side by side", flag + "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", {0, 8, 16}},  // 🇩🇪🇫🇷
        {"a family joined by zero-width joiners", "x" + family, {0, 1, 1 + family.size()}},
        {"a keycap", "1\xEF\xB8\x8F\xE2\x83\xA3x", {0, 7, 8}},
        // क्षि, drawn as one glyph with its vowel sign: the caret never stops between its consonants.
        {"a Devanagari conjunct with its vowel sign", "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7\xE0\xA4\xBF", {0, 12}},
        {"a conjunct of three consonants", "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7\xE0\xA5\x8D\xE0\xA4\xAE", {0, 15}},  // क्ष्म
        {"a Bengali conjunct", "\xE0\xA6\x95\xE0\xA7\x8D\xE0\xA6\xB7", {0, 9}},  // ক্ষ
        // A virama before a blank joins nothing after it.
        {"a virama before a blank", "\xE0\xA4\x95\xE0\xA5\x8D \xE0\xA4\x96", {0, 6, 7, 10}},  // क् ख
        {"a Thai consonant with its vowel and tone mark", "\xE0\xB8\x97\xE0\xB8\xB5\xE0\xB9\x88" "a", {0, 9, 10}},  // ที่
        {"a Hangul syllable written in jamo", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8" "a", {0, 9, 10}},       // 각
    };
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.name);
        EXPECT_EQ(characterStarts(sample.text), sample.starts);
        for (std::size_t at = 0; at + 1 < sample.starts.size(); ++at) {
            EXPECT_EQ(nextCharacter(sample.text, sample.starts[at]), sample.starts[at + 1]) << at;
            EXPECT_EQ(previousCharacter(sample.text, sample.starts[at + 1]), sample.starts[at]) << at;
            for (std::size_t inside = sample.starts[at] + 1; inside < sample.starts[at + 1]; ++inside) {
                EXPECT_FALSE(isCharacterStart(sample.text, inside)) << inside;
                EXPECT_EQ(characterStartAtOrBefore(sample.text, inside), sample.starts[at]) << inside;
            }
        }
    }
}

// Scripts written without blanks between words: Thai words come from the dictionary Pango reads
// through libthai, so that a double click takes a word and Ctrl with the arrows steps by words.
TEST(UnicodeTextTest, WordsOfScriptsWithoutBlanksAreDictionaryWords) {
    const std::string hello = "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5";  // สวัสดี
    const std::string polite = "\xE0\xB8\x84\xE0\xB8\xA3\xE0\xB8\xB1\xE0\xB8\x9A";                        // ครับ
    const std::string thai = hello + polite;
    EXPECT_EQ(wordAround(thai, 3).begin, 0u);
    EXPECT_EQ(wordAround(thai, 3).end, hello.size());
    EXPECT_EQ(wordAround(thai, hello.size() + 3).begin, hello.size());
    EXPECT_EQ(wordAround(thai, hello.size() + 3).end, thai.size());
    EXPECT_EQ(nextWordStart(thai, 0), hello.size());
    EXPECT_EQ(previousWordStart(thai, thai.size()), hello.size());
    EXPECT_EQ(previousWordStart(thai, hello.size()), 0u);
    EXPECT_EQ(lineBreakOpportunities(thai), (std::vector<std::size_t>{hello.size(), thai.size()}));
    // An apostrophe inside a word and a decimal point inside a number leave them whole.
    EXPECT_EQ(wordAround("can't stop", 1).end, 5u);
    EXPECT_EQ(wordAround("can't stop", 4).begin, 0u);
    EXPECT_EQ(wordAround("3.5 kg", 2).begin, 0u);
    EXPECT_EQ(wordAround("3.5 kg", 0).end, 3u);
    EXPECT_EQ(nextWordStart("can't stop", 0), 6u);
}

// Pango's attributes of a whole text, by byte offset: what the host's answers, which read
// only the stretch around each place, must agree with.
struct WholeText {
    std::vector<std::size_t> offsets;
    std::vector<PangoLogAttr> attributes;

    explicit WholeText(const std::string& text) {
        for (const char* at = text.data(); at < text.data() + text.size(); at = g_utf8_next_char(at))
            offsets.push_back(static_cast<std::size_t>(at - text.data()));
        offsets.push_back(text.size());
        attributes.resize(offsets.size());
        pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, pango_language_get_default(),
                            attributes.data(), static_cast<int>(attributes.size()));
    }

    template <typename Flag>
    std::vector<std::size_t> where(Flag flag, std::size_t from = 0) const {
        std::vector<std::size_t> found;
        for (std::size_t position = from; position < offsets.size(); ++position)
            if (flag(attributes[position])) found.push_back(offsets[position]);
        return found;
    }
    // Where a line may break, at a caret stop.
    std::vector<std::size_t> lineBreaks() const {
        return where([](const PangoLogAttr& at) { return at.is_line_break && at.is_cursor_position; }, 1);
    }
};

// Long texts mixing what the stretches are cut between (runs of ASCII letters, ideographs, line
// breaks) with what they must never be cut inside (clusters, Thai words, numbers, emoji).
TEST(UnicodeTextTest, AnswersReadFromStretchesAreThoseOfTheWholeText) {
    struct Case {
        const char* name;
        std::string piece;
    };
    const Case cases[] = {
        {"English prose", "Every look of a button is a picture, drawn at 3.5 times; (kept) \"as is\" - until it changes! "},
        {"numbers and signs", "$12,345.67 - 1,5/2 = 50% +3 ; 1, 2, 3.. 4;5:6 "},
        {"Thai without blanks", "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5\xE0\xB8\x84\xE0\xB8\xA3\xE0\xB8\xB1\xE0\xB8\x9A" "abc"},
        {"ideographs and kana", "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE3\x81\x8B\xE3\x81\xAA\xE3\x80\x82"},
        {"emoji and flags", thumbsUpWithTone + family + "ab" + flag + flag + grinning},
        {"accented Latin and Cyrillic", "\xC3\x86r\xC3\xB8sk\xC3\xB8" "bing, \xC5\x92uvre na\xC3\xAFve-caf\xC3\xA9 (\xC3\x9F) "
                                        "\xD0\x81\xD0\xB6\xD0\xB8\xD0\xBA \xD2\x96\xC4\x8D "},
        {"accents and line breaks", "e\xCC\x81t\xC3\xA9\r\n" + decomposedE + "\r" + decomposedE + "\n"},
        {"Arabic and Hebrew", "\xD8\xA8\xD9\x90\xD9\x8A\xD8\xAA 12 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D, "},
        {"Devanagari with conjuncts", "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8" + virama + "\xE0\xA4\xA4\xE0\xA5\x87 \xE0\xA4\x95" + virama + "\xE0\xA4\xB7" + virama + "\xE0\xA4\xAE "},
    };
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.name);
        std::string text;
        for (int round = 0; text.size() < 2000; ++round) text += (round % 3 == 0 ? "Words " : "") + sample.piece;
        const WholeText whole(text);
        // Pango's caret stops, but for the consonants a virama joins to the one before it.
        std::vector<std::size_t> caretStops = whole.where([](const PangoLogAttr& at) { return at.is_cursor_position != 0; });
        std::erase_if(caretStops, [&](std::size_t at) { return at >= 3 && text.compare(at - 3, 3, virama) == 0; });
        EXPECT_EQ(characterStarts(text), caretStops);
        EXPECT_EQ(lineBreakOpportunities(text), whole.lineBreaks());
        // Ctrl+Right steps from word start to word start; each is one Pango marks.
        const std::vector<std::size_t> wordStarts = whole.where([](const PangoLogAttr& at) { return at.is_word_start != 0; });
        for (std::size_t at = nextWordStart(text, 0); at < text.size(); at = nextWordStart(text, at))
            EXPECT_TRUE(std::binary_search(wordStarts.begin(), wordStarts.end(), at)) << at;
    }
}

// The breaks of prose of ASCII letters, blanks, the common punctuation, quotes, hyphens and
// parentheses come without asking Pango: they must be the ones it gives, in every arrangement
// of those characters.
TEST(UnicodeTextTest, LinesBreakInPlainProseWherePangoBreaksThem) {
    const std::vector<std::string> alphabet{"a", "Z", "0", "9", " ", ",", ".", ";", ":", "!", "?", "'", "\"", "-", "(", ")",
                                            "\xC3\xA9", "\xC3\x9F", "\xC5\x92"};  // é ß Œ
    std::mt19937 random(20270103);
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
    std::uniform_int_distribution<std::size_t> length(1, 24);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (std::size_t size = length(random); text.size() < size;) text += alphabet[letter(random)];
        EXPECT_EQ(lineBreakOpportunities(text), WholeText(text).lineBreaks()) << '"' << text << '"';
    }
}

TEST(UnicodeTextTest, CodePointsCountWhatTheScriptingInterfaceCounts) {
    const std::string text = "a" + composedE + decomposedE + grinning;
    EXPECT_EQ(codePointCount(text), 5);
    EXPECT_EQ(offsetAfterCodePoints(text, 2), 3u);
    EXPECT_EQ(offsetAfterCodePoints(text, 4), 6u);
    EXPECT_EQ(offsetAfterCodePoints(text, 99), text.size());
    EXPECT_EQ(offsetAfterCodePoints(text, -1), 0u);
}

}  // namespace
}  // namespace host

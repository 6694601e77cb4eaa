/*
 * Pins down the text helpers by tables of input and expected result: search and subStr, which
 * count places from 1, breakApart, the letter case functions, and the two strict readers of whole
 * numbers. The helpers hold no state and each case stands alone. Odd input gives a plain result,
 * such as place 0, an empty text or no number.
 */
#include <gtest/gtest.h>

#include <optional>

#include "host/api/Text.h"

namespace {

using host::breakApart;

// Place 0 can mean "not found" because the first character has place 1: in "#ovx502_01" the "#" is
// 1 and "ovx" begins at 2.
TEST(TextSearch, FindsFirstPlaceCountingFromOne) {
    struct Case {
        std::string_view text, part;
        std::size_t place;
    };
    const Case cases[] = {
        {"#ovx502_01", "ovx", 2},
        {"ovxovx", "ovx", 1},  // the first of two
        {"#Box3", "ovx", 0},
        {"", "ovx", 0},
        {"ab", "abc", 0},  // longer than the text
        {"abc", "", 0},    // an empty part is nowhere
        {"aXa", "a", 1},
        {"xxa", "a", 3},
        {"OVX502", "ovx", 0},  // letter case counts
    };
    for (const auto& c : cases) EXPECT_EQ(host::search(c.text, c.part), c.place) << c.text << " / " << c.part;
}

// Start and count are cut to what the text holds. In "#ovx502_01" the "5" has place 5, so 5,3
// gives "502", while "#ovx50" has two characters left there and gives "50". A start past the end
// gives an empty text, where string_view's own substr would throw for "abc" at 9.
TEST(TextSubStr, GivesFewerCharactersWhereTheTextEnds) {
    struct Case {
        std::string_view text;
        std::size_t start, count;
        std::string_view result;
    };
    const Case cases[] = {
        {"#ovx502_01", 5, 3, "502"},
        {"#ovx50", 5, 3, "50"},  // the name ends after two digits
        {"#ovx", 5, 3, ""},      // starts just past the end
        {"abc", 9, 3, ""},       // far past the end
        {"abc", 1, 0, ""},
        {"abc", 1, 99, "abc"},
        {"abc", 0, 2, "ab"},  // 0 reads as the first place
        {"abc", 3, 1, "c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::subStr(c.text, c.start, c.count), c.result) << c.text << " " << c.start << "," << c.count;
}

// A text with n separators gives n + 1 parts, empty ones included: "a,,b" has two and gives three.
// So the result is never empty here, even for the empty text, and an empty separator leaves the
// text whole.
TEST(TextBreakApart, KeepsEveryPartBetweenSeparators) {
    struct Case {
        std::string_view text, separator;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"#Page2.#Box3.#ovx502_01", ".", {"#Page2", "#Box3", "#ovx502_01"}},
        {"one, two ,three", ",", {"one", " two ", "three"}},  // blanks belong to the parts
        {"a,,b", ",", {"a", "", "b"}},
        {"a,", ",", {"a", ""}},
        {",a", ",", {"", "a"}},
        {"plain", ",", {"plain"}},
        {"", ",", {""}},
        {"a->b->c", "->", {"a", "b", "c"}},  // a separator of two characters
        {"abc", "", {"abc"}},
    };
    for (const auto& c : cases) EXPECT_EQ(breakApart(c.text, c.separator), c.parts) << c.text;
}

TEST(TextCase, FoldsLettersOnly) {
    EXPECT_EQ(host::lower("#OVX502_01 Tab-A"), "#ovx502_01 tab-a");
    EXPECT_EQ(host::upper("file_db.db 7z"), "FILE_DB.DB 7Z");
    EXPECT_TRUE(host::equalsNoCase("#Page2.#ovxTabs_02", "#PAGE2.#OVXTABS_02"));
    EXPECT_FALSE(host::equalsNoCase("#ovx502", "#ovx5020"));
    // In ASCII these two differ by the same single bit as "A" and "a", so folding by that bit
    // without a check for letters would make them equal.
    EXPECT_FALSE(host::equalsNoCase("[", "{"));  // not letters: no folding beyond A-Z
}

// The whole text must be one optional sign and then digits, with no blanks trimmed. Leading zeros
// do not change the base, and a number out of range gives no number instead of a wrapped one:
// "32768" does not become -32768.
TEST(TextToSmallInt, AcceptsSignAndDigitsInSixteenBits) {
    struct Case {
        std::string_view text;
        std::optional<std::int16_t> number;
    };
    const Case cases[] = {
        {"502", 502},
        {"007", 7},
        {"-32768", -32768},
        {"32767", 32767},
        {"+12", 12},
        {"32768", std::nullopt},   // one past the range
        {"-32769", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"12a", std::nullopt},
        {" 12", std::nullopt},
        {"12 ", std::nullopt},
        {"1.5", std::nullopt},
        {"0x1A", std::nullopt},
        {"--1", std::nullopt},
        {"_0", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(host::toSmallInt(c.text), c.number) << '"' << c.text << '"';
}

TEST(TextToLongInt, AcceptsSignAndDigitsInThirtyTwoBits) {
    struct Case {
        std::string_view text;
        std::optional<std::int32_t> number;
    };
    // The lowest value is written as a subtraction because 2147483648 does not fit a 32-bit int
    // and the minus is applied after the literal is read.
    const Case cases[] = {
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"40000", 40000},  // beyond a small int, fine here
        {"0", 0},
        {"-0", 0},
        {"1e3", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(host::toLongInt(c.text), c.number) << '"' << c.text << '"';
}

}  // namespace

/*
 * Checks how a Value converts: whether it is assigned, and what asNumber, asWholeNumber, asDate
 * and toText make of each kind it can hold. A conversion that does not fit gives an empty
 * optional, so no case expects an exception or a default such as 0. The last test joins two
 * conversions, sending numbers through toText and back through asNumber.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/api/Value.h"
#include "support/ValuePrinting.h"

namespace {

using host::Date;
using host::Value;

TEST(ValueState, StartsUnassigned) {
    EXPECT_FALSE(Value().isAssigned());
    EXPECT_FALSE(host::blank().isAssigned());
    EXPECT_EQ(Value(), host::blank());
    EXPECT_TRUE(Value("").isAssigned());  // the empty text is a value
    EXPECT_TRUE(Value(0).isAssigned());
    EXPECT_TRUE(Value(false).isAssigned());
}

// A text counts when all of it is a decimal number, apart from blanks around it. Hexadecimal,
// "inf" and "nan", which strtod would take, are refused, as is a number with trailing letters.
// Truth values and dates are not numbers.
TEST(ValueAsNumber, ReadsNumbersAndTextsThatAreWhollyNumbers) {
    struct Case {
        Value value;
        std::optional<double> number;
    };
    const Case cases[] = {
        {Value(255), 255.0},
        {Value(std::int64_t{1} << 40), 1099511627776.0},
        {Value(15.5), 15.5},
        {Value("255"), 255.0},
        {Value("15.5"), 15.5},
        {Value("-0.25"), -0.25},
        {Value("+7"), 7.0},
        {Value("1e3"), 1000.0},
        {Value(" 42 "), 42.0},  // blanks around a typed number
        {Value(".5"), 0.5},
        {Value("12abc"), std::nullopt},
        {Value("1 2"), std::nullopt},
        {Value("0x1F"), std::nullopt},
        {Value("inf"), std::nullopt},
        {Value("nan"), std::nullopt},
        {Value("1e999"), std::nullopt},  // beyond every double
        {Value("+-1"), std::nullopt},
        {Value(""), std::nullopt},
        {Value("-"), std::nullopt},
        {Value(true), std::nullopt},
        {Value(Date(2024, 1, 1)), std::nullopt},
        {Value(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.asNumber(), c.number) << '"' << c.value.toText() << '"';
}

TEST(ValueAsWholeNumber, NeverDropsAFractionSilently) {
    struct Case {
        Value value;
        std::optional<std::int64_t> number;
    };
    // The largest 64-bit number has to be read digit by digit: by way of a double it would round
    // up to 9223372036854775808, which is one past the range and must be refused.
    const Case cases[] = {
        {Value(502), 502},
        {Value(9502.0), 9502},
        {Value(15.5), std::nullopt},
        {Value("1502"), 1502},
        {Value("-12"), -12},
        {Value("12.0"), 12},
        {Value("12.5"), std::nullopt},
        {Value("9223372036854775807"), std::numeric_limits<std::int64_t>::max()},
        {Value("9223372036854775808"), std::nullopt},
        {Value(1e300), std::nullopt},
        {Value("ovx"), std::nullopt},
        {Value(true), std::nullopt},
        {Value(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.asWholeNumber(), c.number) << '"' << c.value.toText() << '"';
}

// Date texts run month, day, year. A day the month lacks gives no date, and a number is not taken
// apart into one, even where its digits would spell a date.
TEST(ValueAsDate, ReadsDatesAndDateTexts) {
    EXPECT_EQ(Value(Date(1994, 5, 18)).asDate(), Date(1994, 5, 18));
    EXPECT_EQ(Value("5-18-1994").asDate(), Date(1994, 5, 18));
    EXPECT_EQ(Value("2-30-1994").asDate(), std::nullopt);
    EXPECT_EQ(Value(19940518).asDate(), std::nullopt);
    EXPECT_EQ(Value().asDate(), std::nullopt);
}

TEST(ValueToText, ShowsValuesAsAFieldDoes) {
    struct Case {
        Value value;
        std::string_view text;
    };
    const Case cases[] = {
        {Value(), ""},
        {Value(255), "255"},
        {Value(-7), "-7"},
        {Value(255.0), "255"},  // a whole double shows no decimals
        {Value(15.5), "15.5"},
        {Value(0.1), "0.1"},  // shortest text that reads back the same
        {Value(1.0 / 3.0), "0.3333333333333333"},
        {Value("as typed "), "as typed "},
        {Value(true), "True"},
        {Value(false), "False"},
        {Value(Date(1994, 5, 18)), "5-18-1994"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.toText(), c.text);
}

// The comparison is exact, with no tolerance, so toText must give enough digits to tell
// neighbouring doubles apart. The extremes, with the largest finite double among them, also
// require that asNumber accepts whatever form toText chooses for them.
TEST(ValueToText, ReadsBackAsTheSameNumber) {
    for (double number : {0.1, 1.0 / 3.0, 2.5e-300, 1.7976931348623157e308, -123456.789, 4294967296.0})
        EXPECT_EQ(Value(Value(number).toText()).asNumber(), number) << number;
}

}  // namespace

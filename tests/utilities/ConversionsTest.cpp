// Decimal and hexadecimal conversion, the named value store and the names of action events.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "host/runtime/input/EventAccess.h"
#include "library/utilities/Conversions.h"
#include "support/FormlessHost.h"
#include "utilities/UtilityFixtures.h"

namespace {

// Hexadecimal text comes out in capitals without leading zeros, and a fraction is cut off, not
// rounded: 15.5 gives F. The way back takes both letter cases and leading zeros, but a prefix,
// sign or blank makes the whole text 0.
TEST(Conversions, DecimalAndHexadecimal) {
    struct Case {
        double decimal;
        const char* hexadecimal;
    };
    const Case toHex[] = {
        {255, "FF"},        {0, "0"},         {1, "1"},
        {15, "F"},          {16, "10"},       {4095, "FFF"},
        {4096, "1000"},     {65535, "FFFF"},  {2147483647, "7FFFFFFF"},
        {4294967296.0, "100000000"},          {15.5, "F"},
        {0.5, "0"},
    };
    for (const Case& conversion : toHex)
        EXPECT_EQ(olva::dec2hex(host::Value(conversion.decimal)), conversion.hexadecimal) << conversion.decimal;

    struct Back {
        const char* hexadecimal;
        std::int32_t decimal;
    };
    // A result of 0 does not tell a refused text from a real zero, so callers cannot use it to
    // detect an error.
    const Back toDecimal[] = {
        {"1a", 26},  {"FF", 255}, {"ff", 255}, {"10", 16}, {"7FFFFFFF", 2147483647}, {"00000001", 1},
        {"", 0},     {"1G", 0},   {" 1A", 0},  {"-1", 0},  {"0x1A", 0},
    };
    for (const Back& conversion : toDecimal)
        EXPECT_EQ(olva::hex2dec(conversion.hexadecimal), conversion.decimal) << '"' << conversion.hexadecimal << '"';
}

// The same number is accepted as an int, a 64-bit integer or a text of digits, besides the doubles
// used above.
TEST(Conversions, Dec2hexReadsWholeNumbersAndNumberTexts) {
    EXPECT_EQ(olva::dec2hex(host::Value(255)), "FF");
    EXPECT_EQ(olva::dec2hex(host::Value(std::int64_t{4096})), "1000");
    EXPECT_EQ(olva::dec2hex(host::Value("255")), "FF");
}

// A refusal is an empty string, which no convertible number gives, since 0 becomes "0". A logical
// is not read as 1, and -0.5 is refused although cutting its fraction would leave 0.
TEST(Conversions, Dec2hexGivesNothingForWhatItCannotConvert) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        host::Value argument;
        const char* what;
    };
    const Case cases[] = {
        {host::Value("twelve"), "a text that is no number"},
        {host::blank(), "a blank value"},
        {host::Value(true), "a logical"},
        {host::Value(-1), "a negative number"},
        {host::Value(-0.5), "a negative fraction"},
        {host::Value(34359738368.0), "2^35"},
        {host::Value(1e300), "a huge number"},
        {host::Value(nan), "NaN"},
        {host::Value(infinity), "infinity"},
        {host::Value(-infinity), "minus infinity"},
    };
    for (const Case& refused : cases) EXPECT_EQ(olva::dec2hex(refused.argument), "") << refused.what;
}

// The limit is 2^35 = 34359738368, itself excluded. A fraction just below it still passes and is
// cut to 2^35 - 1, which is 7FFFFFFFF.
TEST(Conversions, Dec2hexReachesJustBelowItsLimit) {
    EXPECT_EQ(olva::dec2hex(host::Value(34359738367.0)), "7FFFFFFFF");
    EXPECT_EQ(olva::dec2hex(host::Value(34359738367.75)), "7FFFFFFFF");
}

// The highest result is 2147483647, the top of a signed 32-bit integer, so 80000000 already gives
// 0 although it fits in 32 bits. What counts is the value and not the length: 5000 zeros before 1A
// still give 26, while 5000 digits F must not wrap round to some other number.
TEST(Conversions, Hex2decGivesZeroForValuesBeyondThirtyTwoBits) {
    struct Case {
        std::string hexadecimal;
        std::int32_t decimal;
    };
    const Case cases[] = {
        {"80000000", 0},
        {"FFFFFFFF", 0},
        {"100000000", 0},
        {std::string(5000, 'F'), 0},
        {std::string(5000, '0') + "1A", 26},
        {"0000000007fffffff", 2147483647},
    };
    // Only the first 20 characters go into the failure message, because some of these texts are
    // thousands long.
    for (const Case& conversion : cases)
        EXPECT_EQ(olva::hex2dec(conversion.hexadecimal), conversion.decimal) << conversion.hexadecimal.substr(0, 20);
}

// One foreign character anywhere spoils the whole text; the valid digits before it are not
// converted by themselves.
TEST(Conversions, Hex2decRefusesEveryOtherCharacter) {
    for (const char* text : {"1A\t", "1.5", "1A\r", "+1", "\xC3\xA9", "A B"})
        EXPECT_EQ(olva::hex2dec(text), 0) << '"' << text << '"';
    // The explicit length carries the zero byte into the view. Built from the bare literal, the
    // view would end after the 1 and convert to 1.
    EXPECT_EQ(olva::hex2dec(std::string_view("1\0A", 3)), 0);
}

// The numbers end at 2147483647, the highest value hex2dec returns. dec2hex goes further, so
// larger numbers would not survive the way back.
TEST(Conversions, EveryHexTextOfADecimalReadsBack) {
    for (std::int64_t number : {0LL, 9LL, 10LL, 171LL, 48879LL, 1527099483LL, 2147483647LL}) {
        const std::string hexadecimal = olva::dec2hex(host::Value(number));
        EXPECT_EQ(olva::hex2dec(hexadecimal), number) << hexadecimal;
    }
}

class ValueStore : public ::testing::Test {
protected:
    // Declared before lib, which is built on it: members are destroyed in reverse order, so the
    // host outlives the library instance.
    olva::test::FormlessHost host;
    olva::Instance lib{host};
};

TEST_F(ValueStore, ReturnsTheStoredValueUnderItsNameInAnyLetterCase) {
    olva::setValue(lib, "currentHex", host::Value("FF"));
    for (const char* spelling : {"currentHex", "CURRENTHEX", "currenthex", "CurrentHEX"})
        EXPECT_EQ(olva::getValue(lib, spelling), host::Value("FF")) << spelling;
}

// All values are stored before the first is read, so one that overwrote another would be noticed.
// Reading under capitals also checks that the letter case of the name has no effect on the value
// found.
TEST_F(ValueStore, KeepsEveryKindOfValueUnchanged) {
    const host::Value values[] = {host::Value(255), host::Value(2.5), host::Value("text"), host::Value(true),
                                  host::Value(host::Date(1994, 5, 18))};
    int index = 0;
    for (const host::Value& value : values) olva::setValue(lib, "value" + std::to_string(index++), value);
    index = 0;
    for (const host::Value& value : values) EXPECT_EQ(olva::getValue(lib, "VALUE" + std::to_string(index++)), value);
}

TEST_F(ValueStore, ALaterValueReplacesTheEarlierOneWhateverTheSpelling) {
    olva::setValue(lib, "currentDec", host::Value(10));
    olva::setValue(lib, "CURRENTDEC", host::Value(11));
    EXPECT_EQ(olva::getValue(lib, "currentDec"), host::Value(11));
}

// Asking for an unknown name, even an empty one, gives an unassigned value and no error, also when
// the store already holds something else.
TEST_F(ValueStore, ANameNeverSetIsBlank) {
    olva::setValue(lib, "currentHex", host::Value("FF"));
    EXPECT_FALSE(olva::getValue(lib, "currentDec").isAssigned());
    EXPECT_FALSE(olva::getValue(lib, "").isAssigned());
}

class ActionNames : public ::testing::Test {
protected:
    // Builds an action event by hand and puts the command number into it, so names can be tested
    // without a form or any input.
    std::string nameOf(int command) {
        host::ActionEvent event(host, "action");
        host::EventAccess::setActionId(event, command);
        return olva::getActionName(event);
    }
    olva::test::FormlessHost host;
};

TEST_F(ActionNames, AKnownActionShowsItsClassAndCommand) {
    EXPECT_EQ(nameOf(host::moveLeft), "Move->moveLeft");
    EXPECT_EQ(nameOf(host::fieldForward), "Field->fieldForward");
    EXPECT_EQ(nameOf(host::editDeleteRight), "Edit->editDeleteRight");
    EXPECT_EQ(nameOf(host::selectAll), "Select->selectAll");
}

// The whole name is empty for such numbers; not even the class part or the arrow appears.
TEST_F(ActionNames, AnUnknownActionHasNoName) {
    for (int command : {0, 999, -1, 150}) EXPECT_EQ(nameOf(command), "") << command;
}

}  // namespace

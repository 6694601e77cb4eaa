// Decimal and hexadecimal conversion, the named value store shared by all forms, and the
// readable name of an action event.

#include "library/utilities/Conversions.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "host/api/Constants.h"
#include "host/api/Text.h"

namespace olva {

namespace {

using HexDigits = std::array<char, 16>;
// Digit value of every byte; -1 for a byte that is no upper-case hexadecimal digit.
using DecimalValues = std::array<std::int8_t, 256>;

// The highest number dec2hex converts: above it, n / 16 no longer fits a 32-bit integer when
// the highest power is sought.
constexpr double dec2hexLimit = 34359738368.0;  // 2^35

HexDigits fillHexAry() {
    return {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
}

DecimalValues fillDecAry() {
    DecimalValues decAry;
    decAry.fill(-1);
    for (std::int8_t digit = 0; digit < 10; ++digit) decAry[static_cast<unsigned char>('0' + digit)] = digit;
    for (std::int8_t digit = 0; digit < 6; ++digit) decAry[static_cast<unsigned char>('A' + digit)] = static_cast<std::int8_t>(10 + digit);
    return decAry;
}

// The highest power of 16 that goes into n at least once; 0 for every n below 16.
// n lies in [0, 2^35), so every quotient fits a 32-bit integer.
int getMaxPow(double n) {
    for (int power = 1; power <= 100; ++power) {
        if (static_cast<std::int32_t>(n / std::pow(16.0, power)) < 1) return power - 1;
    }
    return 100;
}

}  // namespace

std::string dec2hex(const host::Value& nnn) {
    const std::optional<double> number = nnn.asNumber();
    // Negative numbers have no digits in the table; NaN fails both comparisons.
    if (!number || !(*number >= 0.0 && *number < dec2hexLimit)) return {};

    const HexDigits hexAry = fillHexAry();
    double n = *number;
    std::string digits;
    for (int power = getMaxPow(n); power >= 0; --power) {
        const double placeValue = std::pow(16.0, power);
        const int digit = static_cast<int>(n / placeValue);
        n -= digit * placeValue;
        digits += hexAry[static_cast<std::size_t>(digit)];
    }
    return digits;
}

std::int32_t hex2dec(std::string_view hexString) {
    const DecimalValues decAry = fillDecAry();
    // Read from the left, each digit shifting the earlier ones one place up: the same sum as
    // adding each digit times its power of 16, without powers that overflow for long texts
    // of leading zeros.
    std::int64_t sum = 0;
    for (const char character : host::upper(hexString)) {
        const std::int8_t digit = decAry[static_cast<unsigned char>(character)];
        if (digit < 0) return 0;
        sum = sum * 16 + digit;
        if (sum > std::numeric_limits<std::int32_t>::max()) return 0;
    }
    return static_cast<std::int32_t>(sum);
}

void setValue(Instance& lib, std::string_view valueName, const host::Value& valueValue) {
    lib.globalVariable.set(valueName, valueValue);
}

host::Value getValue(Instance& lib, std::string_view valueName) {
    const host::Value* stored = lib.globalVariable.find(valueName);
    return stored ? *stored : host::blank();
}

std::string getActionName(host::ActionEvent& eventInfo) {
    const std::optional<std::string> className = host::constantValueToName("ActionClasses", eventInfo.actionClass());
    if (!className) return {};

    // "MoveAction" names the class "Move", whose commands form the group "ActionMoveCommands".
    const std::string classPart = className->substr(0, className->find("Action"));
    const std::optional<std::string> commandName =
        host::constantValueToName("Action" + classPart + "Commands", eventInfo.id());
    if (!commandName) return {};
    return classPart + "->" + *commandName;
}

}  // namespace olva

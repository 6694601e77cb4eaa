// Gregorian calendar dates (the proleptic calendar, for every year from 1).

#include "host/api/Dates.h"

#include <array>
#include <charconv>
#include <string>

#include "host/api/Text.h"

namespace host {

namespace {

constexpr std::array<const char*, 12> monthNames = {"January", "February", "March",     "April",   "May",      "June",
                                                    "July",    "August",   "September", "October", "November", "December"};

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days from 1970-01-01 to the date (negative before it), by whole eras of 400 years.
std::int64_t daysSinceEpoch(int year, int month, int day) {
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// A field of digits only, as a number; nothing for an empty field, a sign or any other character.
std::optional<int> digitsOnly(std::string_view field) {
    if (field.empty() || field.size() > 9) return std::nullopt;
    int number = 0;
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), number);
    if (error != std::errc() || end != field.data() + field.size() || field.front() == '-') return std::nullopt;
    return number;
}

// Whether pattern asks for the month's name: "do(%m), dm4", read without regard to blanks
// and letter case.
bool asksForMonthName(std::string_view pattern) {
    std::string squeezed;
    for (char c : pattern)
        if (c != ' ') squeezed += c;
    return equalsNoCase(squeezed, "do(%m),dm4");
}

}  // namespace

int daysInMonth(int year, int month) {
    static constexpr std::array<int, 12> lengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2 && isLeapYear(year)) return 29;
    return lengths[static_cast<std::size_t>(month - 1)];
}

std::optional<Date> Date::fromText(std::string_view text) {
    const auto fields = breakApart(text, "-");
    if (fields.size() != 3) return std::nullopt;
    const auto month = digitsOnly(fields[0]);
    const auto day = digitsOnly(fields[1]);
    const auto year = digitsOnly(fields[2]);
    if (!month || !day || !year) return std::nullopt;
    if (*year < 1 || *year > 9999 || *month < 1 || *month > 12) return std::nullopt;
    if (*day < 1 || *day > host::daysInMonth(*year, *month)) return std::nullopt;
    return Date(*year, *month, *day);
}

int Date::dowOrd() const {
    // 1970-01-01 was a Thursday: weekday 4 counting Sunday as 0.
    const std::int64_t days = daysSinceEpoch(year_, month_, day_);
    const std::int64_t weekday = ((days + 4) % 7 + 7) % 7;
    return static_cast<int>(weekday) + 1;
}

int Date::daysInMonth() const { return host::daysInMonth(year_, month_); }

std::string Date::format(std::string_view pattern) const {
    if (asksForMonthName(pattern)) {
        if (month_ < 1 || month_ > 12) return {};
        return monthNames[static_cast<std::size_t>(month_ - 1)];
    }
    return std::to_string(month_) + "-" + std::to_string(day_) + "-" + std::to_string(year_);
}

}  // namespace host

// Gregorian calendar dates (the proleptic calendar, for every year), reckoned with std::chrono.

#include "host/api/Dates.h"

#include <array>
#include <charconv>
#include <chrono>
#include <string>

#include "host/api/Text.h"

namespace host {

namespace {

constexpr std::array<const char*, 12> monthNames = {"January", "February", "March",     "April",   "May",      "June",
                                                    "July",    "August",   "September", "October", "November", "December"};

// std::chrono's calendar holds the years -32767 to 32767. The Gregorian calendar repeats every
// 400 years, 146097 days, weekdays and leap years alike, so a date is worked out at its place in
// one cycle (years 0 to 399) and the whole cycles are counted apart.
constexpr std::int64_t yearsPerCycle = 400;
constexpr std::int64_t daysPerCycle = 146097;

std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return value % divisor != 0 && (value < 0) != (divisor < 0) ? quotient - 1 : quotient;
}

std::chrono::year yearInCycle(std::int64_t year) {
    return std::chrono::year{static_cast<int>(year - floorDivide(year, yearsPerCycle) * yearsPerCycle)};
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
    if (month < 1 || month > 12) return 0;
    const std::chrono::year_month_day_last last{yearInCycle(year) / std::chrono::month{static_cast<unsigned>(month)} /
                                                std::chrono::last};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

std::int64_t daysSinceEpoch(const Date& date) {
    const std::int64_t monthsSinceYearZero = static_cast<std::int64_t>(date.year()) * 12 + (date.month() - 1);
    const std::int64_t year = floorDivide(monthsSinceYearZero, 12);
    const auto month = static_cast<unsigned>(monthsSinceYearZero - year * 12 + 1);
    const std::chrono::sys_days firstOfMonth{yearInCycle(year) / std::chrono::month{month} / 1};
    return firstOfMonth.time_since_epoch().count() + floorDivide(year, yearsPerCycle) * daysPerCycle +
           (date.day() - 1);
}

Date dateOfDay(std::int64_t daysSinceEpoch) {
    const std::int64_t cycles = floorDivide(daysSinceEpoch, daysPerCycle);
    const std::chrono::sys_days dayInCycle{std::chrono::days{daysSinceEpoch - cycles * daysPerCycle}};
    const std::chrono::year_month_day date{dayInCycle};
    const std::int64_t year = static_cast<int>(date.year()) + cycles * yearsPerCycle;
    return Date(static_cast<int>(year), static_cast<int>(static_cast<unsigned>(date.month())),
                static_cast<int>(static_cast<unsigned>(date.day())));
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
    const std::chrono::weekday weekday{std::chrono::sys_days{std::chrono::days{daysSinceEpoch(*this)}}};
    return static_cast<int>(weekday.c_encoding()) + 1;  // c_encoding counts Sunday as 0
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

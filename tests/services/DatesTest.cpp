#include <gtest/gtest.h>

#include "host/api/Dates.h"

namespace {

using host::Date;

TEST(DateDayOfWeek, CountsOneForSundayToSevenForSaturday) {
    struct Case {
        Date date;
        int dowOrd;
    };
    // The dates before 1970 matter because a day count from that year is negative there, and the
    // C++ remainder of a negative number is not positive.
    const Case cases[] = {
        {Date(1970, 1, 1), 5},    // a Thursday
        {Date(1994, 5, 18), 4},   // a Wednesday
        {Date(2000, 1, 1), 7},    // a Saturday
        {Date(2000, 2, 29), 3},   // a Tuesday, in a leap year of a century
        {Date(2024, 3, 3), 1},    // a Sunday
        {Date(2024, 3, 9), 7},
        {Date(1900, 1, 1), 2},    // a Monday, before 1970
        {Date(1601, 1, 1), 2},    // a Monday, before 1900
        {Date(2100, 12, 31), 6},  // a Friday
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.date.dowOrd(), c.dowOrd) << c.date.format("") ;
}

TEST(DateDaysInMonth, FollowsTheGregorianLeapYears) {
    struct Case {
        int year, month, days;
    };
    // Of the century years only 2000, divisible by 400, has a 29th of February. Months 0 and 13
    // give 0 days.
    const Case cases[] = {
        {2023, 1, 31}, {2023, 2, 28}, {2024, 2, 29}, {1900, 2, 28}, {2000, 2, 29}, {2100, 2, 28},
        {2023, 4, 30}, {2023, 6, 30}, {2023, 9, 30}, {2023, 11, 30}, {2023, 12, 31}, {2023, 7, 31},
        {2023, 8, 31}, {2023, 0, 0},  {2023, 13, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::daysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
        // Months 0 and 13 are left out here, as no Date can be made in them.
        if (c.days > 0) {
            EXPECT_EQ(Date(c.year, c.month, 1).daysInMonth(), c.days);
        }
    }
}

// The pattern gives the month's name alone: the day 15 and the year do not show in the result.
TEST(DateFormat, NamesTheMonthInFull) {
    const char* names[] = {"January", "February", "March",     "April",   "May",      "June",
                           "July",    "August",   "September", "October", "November", "December"};
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(Date(2024, month, 15).format("do(%m), dm4"), names[month - 1]);
}

// Neither month nor day is padded with a zero, and "%d" still gives the whole date, not just the
// day.
TEST(DateFormat, OtherPatternsGiveMonthDayYear) {
    EXPECT_EQ(Date(1994, 5, 8).format(""), "5-8-1994");
    EXPECT_EQ(Date(2024, 12, 31).format("%d"), "12-31-2024");
}

TEST(DateFromText, ReadsMonthDayYearJoinedByDashes) {
    struct Case {
        std::string_view text;
        std::optional<Date> date;
    };
    // Leading zeros are accepted, but signs, other separators, a missing or extra part and the
    // year 0 are not. The day is checked against its month: 4-31 is refused, and 2-29 passes in
    // 2024 but not in 2023.
    const Case cases[] = {
        {"5-18-1994", Date(1994, 5, 18)},
        {"05-08-2024", Date(2024, 5, 8)},
        {"2-29-2024", Date(2024, 2, 29)},
        {"2-29-2023", std::nullopt},  // no leap year
        {"13-1-2024", std::nullopt},
        {"0-1-2024", std::nullopt},
        {"4-31-2024", std::nullopt},
        {"4-0-2024", std::nullopt},
        {"5/18/1994", std::nullopt},
        {"5-18", std::nullopt},
        {"5-18-1994-1", std::nullopt},
        {"-5-18-1994", std::nullopt},
        {"5-+18-1994", std::nullopt},
        {"a-18-1994", std::nullopt},
        {"", std::nullopt},
        {"5-18-0", std::nullopt},
    };
    // The quotes keep the empty text visible in a failure message.
    for (const auto& c : cases) EXPECT_EQ(Date::fromText(c.text), c.date) << '"' << c.text << '"';
}

TEST(TimeOfDay, SplitsIntoPartsAndSubtracts) {
    const host::TimeOfDay earlier(9, 59, 58, 750), later(10, 0, 1, 250);
    EXPECT_EQ(later.hour(), 10);
    EXPECT_EQ(earlier.minute(), 59);
    EXPECT_EQ(earlier.second(), 58);
    EXPECT_EQ(earlier.milliSec(), 750);
    // The result is in milliseconds and carries across second, minute and hour: 1250 up to ten
    // o'clock and 1250 after it make 2500.
    EXPECT_EQ(later - earlier, 2500);
}

}  // namespace

namespace {

// Days since 1970-01-01 both ways, across the cycles of 400 years and beyond the years
// -32767 to 32767 of std::chrono's calendar: a date and its count go round to each other.
TEST(DateDayCount, CountsTheDaysSince1970BothWays) {
    struct Case {
        Date date;
        std::int64_t days;
    };
    const Case cases[] = {
        {Date(1970, 1, 1), 0},
        {Date(1969, 12, 31), -1},
        {Date(1994, 5, 18), 8903},
        {Date(2000, 2, 29), 11016},
        {Date(2000, 3, 1), 11017},
        {Date(2369, 12, 31), 146096},     // the last day of the cycle from 1970
        {Date(2370, 1, 1), 146097},       // the first of the next
        {Date(1, 1, 1), -719162},
        {Date(0, 12, 31), -719163},       // the year before year 1
        {Date(-1, 3, 1), -719834},
        {Date(9999, 12, 31), 2932896},
        {Date(40000, 2, 29), 13890231},   // a leap day of a year past std::chrono's calendar
        {Date(-40000, 3, 1), -15329168},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::daysSinceEpoch(c.date), c.days) << c.date.format("");
        EXPECT_EQ(host::dateOfDay(c.days), c.date) << c.days;
    }
}

TEST(DateDayCount, CountsAMonthOrDayOutsideItsRangeOnIntoTheNext) {
    struct Case {
        Date given, same;
    };
    const Case cases[] = {
        {Date(2023, 13, 1), Date(2024, 1, 1)},  {Date(2023, 14, 30), Date(2024, 3, 1)},
        {Date(2024, 0, 1), Date(2023, 12, 1)},  {Date(2024, -10, 1), Date(2023, 2, 1)},
        {Date(2024, 2, 30), Date(2024, 3, 1)},  {Date(2024, 3, 0), Date(2024, 2, 29)},
        {Date(2023, 25, 1), Date(2025, 1, 1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::daysSinceEpoch(c.given), host::daysSinceEpoch(c.same)) << c.given.format("");
        EXPECT_EQ(c.given.dowOrd(), c.same.dowOrd()) << c.given.format("");
    }
}

TEST(DateDayCount, YearsPastStdChronosCalendarKeepTheirLeapYearsAndWeekdays) {
    // 400 years are a whole number of weeks: a date and the same date 400 years on share a weekday.
    for (const Date& date : {Date(1994, 5, 18), Date(2000, 2, 29), Date(1900, 3, 1)}) {
        const Date farOn(date.year() + 400 * 100, date.month(), date.day());
        const Date farBack(date.year() - 400 * 100, date.month(), date.day());
        EXPECT_EQ(farOn.dowOrd(), date.dowOrd()) << farOn.format("");
        EXPECT_EQ(farBack.dowOrd(), date.dowOrd()) << farBack.format("");
        EXPECT_EQ(host::daysSinceEpoch(farOn) - host::daysSinceEpoch(date), 100 * 146097);
    }
    EXPECT_EQ(host::daysInMonth(40000, 2), 29);
    EXPECT_EQ(host::daysInMonth(40100, 2), 28);
    EXPECT_EQ(host::daysInMonth(-100, 2), 28);
    EXPECT_EQ(host::daysInMonth(-400, 2), 29);
}

}  // namespace

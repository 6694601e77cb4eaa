#pragma once
// Calendar dates and times of day as the host hands them out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

class Date {
public:
    Date() = default;
    Date(int year, int month, int day) : year_(year), month_(month), day_(day) {}

    // Reads month, day and year joined by dashes ("5-18-1994"); nothing when it is no valid date.
    static std::optional<Date> fromText(std::string_view text);

    int year() const { return year_; }
    int month() const { return month_; }
    int day() const { return day_; }
    // 1 for Sunday to 7 for Saturday.
    int dowOrd() const;
    int daysInMonth() const;
    // "do(%m), dm4" gives the full name of the month; other formats give "M-D-YYYY".
    std::string format(std::string_view pattern) const;

    bool operator==(const Date&) const = default;

private:
    int year_ = 1970;
    int month_ = 1;
    int day_ = 1;
};

int daysInMonth(int year, int month);

// Days from 1970-01-01 to a date (negative before it), and the date of such a count, in the
// proleptic Gregorian calendar for every year. A month outside 1 to 12 counts on into the
// years after or before (month 13 is January of the next year), a day outside the month on
// into the months after or before.
std::int64_t daysSinceEpoch(const Date& date);
Date dateOfDay(std::int64_t daysSinceEpoch);

// A time of day to the millisecond; times subtract into a duration in milliseconds.
class TimeOfDay {
public:
    TimeOfDay() = default;
    explicit TimeOfDay(std::int64_t millisecondsSinceMidnight) : ms_(millisecondsSinceMidnight) {}
    TimeOfDay(int hour, int minute, int second, int milliSec = 0)
        : ms_(((hour * 60LL + minute) * 60 + second) * 1000 + milliSec) {}

    int hour() const { return static_cast<int>(ms_ / 3'600'000); }
    int minute() const { return static_cast<int>(ms_ / 60'000 % 60); }
    int second() const { return static_cast<int>(ms_ / 1000 % 60); }
    int milliSec() const { return static_cast<int>(ms_ % 1000); }
    std::int64_t sinceMidnight() const { return ms_; }

    std::int64_t operator-(const TimeOfDay& earlier) const { return ms_ - earlier.ms_; }
    bool operator==(const TimeOfDay&) const = default;

private:
    std::int64_t ms_ = 0;
};

}  // namespace host

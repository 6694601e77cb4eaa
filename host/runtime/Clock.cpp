/*
 * Turns calendar dates into milliseconds by plain arithmetic and reads the machine's time on the
 * same local scale, so that the two can be compared directly.
 */
#include "host/runtime/Clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace host {

namespace {
// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // January and February count as months of the year before, which puts the leap day at the end
    // of the counted year.
    year -= month <= 2;
    // Rounds down for negative years too: -1 gives era -1, not 0.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // March is month 0: 1 May gives (153 * 2 + 2) / 5 = 61, the days of March and April.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}
}  // namespace

std::int64_t localMilliseconds(int year, int month, int day, int hour, int minute, int second) {
    std::int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return ((days * 24 + hour) * 60 + minute) * 60'000LL + second * 1000LL;
}

std::int64_t RealClock::now() {
    using namespace std::chrono;
    auto since = system_clock::now().time_since_epoch();
    std::int64_t utcMilliseconds = duration_cast<milliseconds>(since).count();
    std::time_t seconds = static_cast<std::time_t>(utcMilliseconds / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // An offset of 3600 seconds adds 3,600,000 ms, so the result jumps when the offset changes.
    return utcMilliseconds + static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
}

void RealClock::sleep(std::int64_t milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace host

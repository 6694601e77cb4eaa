/*
 * Puts the machine's time and a given date and time on one scale, local milliseconds since 1970,
 * and sleeps in real time.
 */
#include "host/runtime/Clock.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "host/api/Dates.h"

namespace host {

std::int64_t localMilliseconds(int year, int month, int day, int hour, int minute, int second) {
    const std::int64_t days = daysSinceEpoch(Date(year, month, day));
    // 1970-01-02 01:00:00 is (1 * 24 + 1) * 60 minutes, which gives 90,000,000.
    return ((days * 24 + hour) * 60 + minute) * 60'000LL + second * 1000LL;
}

std::int64_t RealClock::now() {
    using namespace std::chrono;
    auto since = system_clock::now().time_since_epoch();
    std::int64_t utcMilliseconds = duration_cast<milliseconds>(since).count();
    std::time_t seconds = static_cast<std::time_t>(utcMilliseconds / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The offset is in seconds and belongs to this very instant, daylight saving included: 3600
    // adds 3,600,000.
    return utcMilliseconds + static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
}

void RealClock::sleep(std::int64_t milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace host

/*
 * Reads the system time and breaks it down into local calendar fields, with one shared instance
 * for the process.
 */
#include "activities/Clock.h"

#include <chrono>
#include <ctime>

LocalDateTime SystemClock::localNow() const {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    LocalDateTime result;
    // tm counts years from 1900 and months from 0.
    result.year = local.tm_year + 1900;
    result.month = local.tm_mon + 1;
    result.day = local.tm_mday;
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = local.tm_sec;
    // The remainder takes the sign of the dividend, so before the epoch -250 becomes 750.
    result.millisecond = static_cast<int>(millis < 0 ? millis + 1000 : millis);
    return result;
}

const Clock& systemClock() {
    static const SystemClock clock;
    return clock;
}

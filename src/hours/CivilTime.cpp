/*
 * Converts between calendar dates and counts of days or minutes from 1970-01-01, and formats them
 * as text. The text functions build on the conversions: isoMinute splits off the day, then isoDate
 * turns it into a date through civilDate. Divisions are arranged to round down, so times before
 * 1970 work too.
 */
#include "hours/CivilTime.h"

#include <cstdio>

namespace hours {

// Days from civil and back: the era-based conversion over 400-year cycles.
Day dayNumber(int year, int month, int day) {
    // Counting years from March puts the leap day last, so month offsets need no leap-year case.
    // 1970-01-01 becomes year 1969, day 306, and the result is 0.
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CivilDate civilDate(Day day) {
    const int z = day + 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int dayOfEra = z - era * 146097;
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int mp = (5 * dayOfYear + 2) / 153;
    CivilDate date;
    date.day = dayOfYear - (153 * mp + 2) / 5 + 1;
    date.month = mp < 10 ? mp + 3 : mp - 9;
    date.year = yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0);
    return date;
}

int weekdayIndex(Day day) {
    // 1970-01-01 was a Thursday.
    const int shifted = (day + 3) % 7;
    // A negative day can leave a negative remainder: day -4 gives -1, raised to 6, a Sunday.
    return shifted < 0 ? shifted + 7 : shifted;
}

Day mondayOf(Day day) {
    return day - weekdayIndex(day);
}

std::string isoDate(Day day) {
    const CivilDate d = civilDate(day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

std::string isoMinute(Minute minute) {
    const Day day = dayOf(minute);
    const auto inDay = static_cast<int>(minute - startOf(day));
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", inDay / 60, inDay % 60);
    return isoDate(day) + "T" + text;
}

std::string hoursText(std::int64_t minutes) {
    const bool negative = minutes < 0;
    // The sign is printed apart because -30 / 60 is 0 and would lose it; -30 gives "-0:30".
    const std::int64_t m = negative ? -minutes : minutes;
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld:%02lld", negative ? "-" : "", static_cast<long long>(m / 60),
                  static_cast<long long>(m % 60));
    return text;
}

} // namespace hours

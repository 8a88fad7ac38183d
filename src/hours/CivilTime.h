#pragma once

#include <cstdint>
#include <string>

// Dates and times of the charts on one plain timeline: days and minutes counted from 1970-01-01 00:00 in
// the charts' own local time (a chart records the time its tachograph clock showed; no time zones, no
// daylight saving shifts).
namespace hours {

using Minute = std::int64_t;
using Day = std::int32_t;

constexpr Minute kMinutesPerDay = 1440;

struct CivilDate {
    int year = 1970;
    int month = 1;
    int day = 1;
};

// The day number of a date of the proleptic Gregorian calendar.
Day dayNumber(int year, int month, int day);
CivilDate civilDate(Day day);
// Monday 0 to Sunday 6.
int weekdayIndex(Day day);
Day mondayOf(Day day);
inline Minute startOf(Day day) {
    return static_cast<Minute>(day) * kMinutesPerDay;
}
inline Day dayOf(Minute minute) {
    return static_cast<Day>(minute >= 0 ? minute / kMinutesPerDay : (minute - kMinutesPerDay + 1) / kMinutesPerDay);
}

// "YYYY-MM-DD" and "YYYY-MM-DDThh:mm".
std::string isoDate(Day day);
std::string isoMinute(Minute minute);
// A duration as hours and minutes, "h:mm" (hours may pass 24).
std::string hoursText(std::int64_t minutes);

} // namespace hours

#pragma once

#include "hours/HoursReport.h"

#include <vector>

// The EU drivers' hours rules (Regulation 561/2006) over the charts of one driver: days in, infringements
// out. Charts from before the period may be given: they set the breaks, rests and week totals that the
// period's first days continue; only the period's days, weeks, gaps and infringements are reported.
//
// Time no chart covers is a gap: never rest, never driving. A rule that needs to know what happened in a
// gap is not judged across it (a driving period or a rest chain starts again after it); limits on sums of
// driving are judged on the driving the charts show, which a gap can only add to.
namespace hours {

constexpr std::int64_t kContinuousDriving = 270; // 4 h 30
constexpr std::int64_t kFullBreak = 45;
constexpr std::int64_t kFirstSplitBreak = 15;
constexpr std::int64_t kSecondSplitBreak = 30;
constexpr std::int64_t kDailyDriving = 540;         // 9 h
constexpr std::int64_t kExtendedDailyDriving = 600; // 10 h, twice a week
constexpr int kExtendedDaysPerWeek = 2;
constexpr std::int64_t kWeeklyDriving = 3360;    // 56 h
constexpr std::int64_t kFortnightDriving = 5400; // 90 h
constexpr std::int64_t kDailyRest = 660;         // 11 h
constexpr std::int64_t kReducedDailyRest = 540;  // 9 h
constexpr std::int64_t kFirstSplitRest = 180;    // 3 h, then 9 h
constexpr int kReducedRestsBetweenWeeklyRests = 3;
constexpr std::int64_t kWeeklyRest = 2700;        // 45 h
constexpr std::int64_t kReducedWeeklyRest = 1440; // 24 h
constexpr std::int64_t kWeeklyRestDue = 6 * kMinutesPerDay;
// A reduced weekly rest is made up before the end of the third week following its own: four Mondays on.
constexpr int kCompensationWeeks = 4;

Report checkPeriod(const std::vector<Chart>& charts, Day from, Day to, const std::string& driver);

} // namespace hours

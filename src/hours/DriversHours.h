#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TRecap;

// The drivers' hours rules (EU Regulation 561/2006) that can be judged from one chart's activity list:
// continuous driving, daily driving and the daily rest. Times are half-minutes.
//
// Only rest ('R') counts as a break: work and availability neither break a driving period nor add to
// it. A break of 45 minutes ends a driving period, and so does one of 15 minutes followed later by one
// of 30. The list is one turn of the 24-hour dial, so a rest that closes the list and one that opens it
// are the same rest when the day is read round.
namespace DriversHours {

constexpr std::int32_t kMaxContinuousDriving = 540;  // 4 h 30
constexpr std::int32_t kFullBreak = 90;              // 45 min
constexpr std::int32_t kFirstSplitBreak = 30;        // 15 min
constexpr std::int32_t kSecondSplitBreak = 60;       // 30 min
constexpr std::int32_t kDailyDriving = 1080;         // 9 h
constexpr std::int32_t kExtendedDailyDriving = 1200; // 10 h, allowed twice a week
constexpr std::int32_t kReducedDailyRest = 1080;     // 9 h

enum class Rule {
    ContinuousDriving,   // more than 4 h 30 of driving without a qualifying break
    DailyDrivingOver9h,  // more than 9 h: an extended day, allowed twice a week
    DailyDrivingOver10h, // more than 10 h
    DailyRestUnder9h,    // no rest of at least 9 h in the chart
};

struct Infringement {
    Rule rule;
    // Where on the day it shows: the half-minute at which the limit was passed (for continuous driving),
    // the start of the longest rest (for the daily rest), the first activity's start otherwise.
    std::int32_t at = 0;
    // The amount measured: driving of the period or of the day, or the longest rest.
    std::int32_t amount = 0;

    bool operator==(const Infringement&) const = default;
};

// The rules the list breaks, in the order above, continuous driving periods in time order.
std::vector<Infringement> check(const TRecap& activities);

// A stable identifier for files and tools: "continuous-driving", "daily-driving-9h", "daily-driving-10h",
// "daily-rest".
const char* ruleName(Rule rule);

// One line for the operator, times as "hh:mm" with the separator given, e.g. "Continuous driving 04:45
// without a 45 min break (4 h 30 passed at 10:30)".
std::string describe(const Infringement& infringement, char separator);

} // namespace DriversHours

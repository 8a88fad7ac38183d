#pragma once

#include "hours/CivilTime.h"

#include <string>
#include <vector>

// What the drivers' hours check over days and weeks gives: the days and weeks with their totals, the
// stretches without a chart, and the rules broken. Times are minutes on the charts' timeline.
namespace hours {

// One activity of a chart on the timeline: 'C' driving, 'T' work, 'D' availability, 'R' rest.
struct Activity {
    char kind = 'R';
    Minute start = 0;
    Minute end = 0;
};

// One chart data file: the day it is dated, its activities in time order, the file it came from. The chart
// covers its whole day and on to its last activity's end: time in that stretch without an activity is rest
// on the disc; time no chart covers is unknown.
struct Chart {
    Day day = 0;
    std::vector<Activity> activities;
    std::string file;
};

enum class Rule {
    ContinuousDriving, // more than 4 h 30 of driving without a break of 45 min (or 15 then 30)
    DailyDriving,      // more than 10 h between two daily rests
    ExtendedDays,      // a third day of more than 9 h in one week
    WeeklyDriving,     // more than 56 h from Monday 00:00 to Monday 00:00
    FortnightDriving,  // more than 90 h in two consecutive weeks
    DailyRest,         // no daily rest of 9 h (11 h once three reduced ones were taken) within 24 h
    ReducedDailyRests, // a fourth reduced daily rest between two weekly rests
    WeeklyRestLate,    // no weekly rest begun within six 24-hour periods of the previous one
    WeeklyRest,        // a reduced weekly rest straight after another reduced one
    Compensation,      // a reduced weekly rest not made up before the end of the third week after its week
};

// The class of an infringement where the EU classification gives one; None where it gives none for the
// amount, or where the check does not classify the rule.
// The classes of Regulation (EU) 2016/403, Annex I: minor (MI), serious (SI), very serious (VSI) and most serious
// (MSI). None where the Annex gives the rule no class.
enum class Seriousness { None, Minor, Serious, VerySerious, MostSerious };

struct Gap {
    Minute from = 0;
    Minute to = 0;
    bool empty() const { return to <= from; }
    bool operator==(const Gap&) const = default;
};

struct Infringement {
    Rule rule = Rule::ContinuousDriving;
    std::string driver;
    Minute at = 0;             // when the limit was passed, or when the missing rest was due
    std::int64_t amount = 0;   // by how much, minutes
    std::int64_t measured = 0; // what was measured: driving of the period, length of the rest, ...
    std::int64_t limit = 0;    // the limit it is measured against
    Seriousness seriousness = Seriousness::None;
    Gap unseen; // time without a chart the rule could not see into (empty for most rules)

    bool operator==(const Infringement&) const = default;
};

struct ActivityTotals {
    std::int64_t driving = 0;
    std::int64_t work = 0;
    std::int64_t availability = 0;
    std::int64_t rest = 0;
    std::int64_t unknown = 0; // no chart covers it
};

struct DayReport {
    Day day = 0;
    ActivityTotals totals;
    std::vector<std::string> files;
};

struct WeekReport {
    Day monday = 0;
    ActivityTotals totals;
};

// What a reduced weekly rest leaves owed: the time it fell short of 45 h, to be taken as one block attached
// to another rest of 9 h at least before `due`.
struct Compensation {
    enum class State {
        Paid,     // taken in time
        PaidLate, // taken, but after the deadline
        Unpaid,   // the deadline passed without it
        Open,     // not taken yet; the deadline is after what the charts show
    };
    Minute reducedFrom = 0; // the reduced weekly rest
    Minute reducedTo = 0;
    std::int64_t owed = 0; // minutes
    Minute due = 0;        // Monday 00:00 after the third week following the reduced rest's week
    Minute paidAt = -1;    // start of the rest that carried the compensation, -1 when none did
    State state = State::Open;
    Gap unseen; // the first time without a chart between the reduced rest and the deadline, not taken as rest

    bool operator==(const Compensation&) const = default;
};

struct Report {
    std::string driver;
    Day from = 0;
    Day to = 0;
    std::vector<DayReport> days;
    std::vector<WeekReport> weeks;
    std::vector<Gap> gaps;
    std::vector<Infringement> infringements; // in time order
    std::vector<Compensation> compensations; // reduced weekly rests owed during the period, in time order
};

// Stable identifiers for files and tools: "continuous-driving", "daily-driving", "extended-days",
// "weekly-driving", "fortnight-driving", "daily-rest", "reduced-daily-rests", "weekly-rest-late",
// "weekly-rest", "weekly-rest-compensation"; "SI", "VSI", "MSI" or "" for the classes; "paid", "late",
// "unpaid", "open" for the states of a compensation.
const char* ruleName(Rule rule);
const char* seriousnessName(Seriousness seriousness);
const char* stateName(Compensation::State state);

// One line for the reader, e.g. "2026-03-03 10:30  Continuous driving 5:10 without a break: 0:40 over 4:30".
std::string describe(const Infringement& infringement);
// One line for a compensation, e.g. "2026-03-07 18:00  Reduced weekly rest 24:00, 21:00 owed by 2026-03-30
// 00:00: taken 2026-03-20 17:00".
std::string describe(const Compensation& compensation);

} // namespace hours

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "hours/HoursCheck.h"

namespace {

using hours::Day;
using hours::Minute;
using hours::Rule;
using hours::Seriousness;

const Day kMonday = hours::dayNumber(2026, 3, 2);

// A driver's time laid end to end from Monday 00:00: "C4h30" drives 4 h 30, "R45" rests 45 min, "T2h" works,
// "-1d" is a whole day without a chart. Each day with any activity becomes one chart holding that day's part.
struct Laid {
    std::vector<hours::Chart> charts;
    Day lastDay = kMonday;
};

std::int64_t lengthOf(const std::string& token) {
    const std::string value = token.substr(1);
    if (value.back() == 'd') {
        return std::stoll(value) * hours::kMinutesPerDay;
    }
    const auto h = value.find('h');
    if (h == std::string::npos) {
        return std::stoll(value);
    }
    const std::string minutes = value.substr(h + 1);
    return std::stoll(value.substr(0, h)) * 60 + (minutes.empty() ? 0 : std::stoll(minutes));
}

Laid lay(const std::string& text) {
    Laid laid;
    std::istringstream in(text);
    std::string token;
    Minute at = hours::startOf(kMonday);
    while (in >> token) {
        const std::int64_t length = lengthOf(token);
        const char kind = token.front();
        Minute from = at;
        at += length;
        while (kind != '-' && from < at) {
            const Day day = hours::dayOf(from);
            const Minute to = std::min(at, hours::startOf(day + 1));
            if (laid.charts.empty() || laid.charts.back().day != day) {
                laid.charts.push_back({day, {}, "CXDF_" + hours::isoDate(day) + ".XML"});
            }
            laid.charts.back().activities.push_back({kind, from, to});
            from = to;
        }
    }
    laid.lastDay = hours::dayOf(at - 1);
    return laid;
}

Minute on(int day, int hour, int minute = 0) {
    return hours::startOf(kMonday + day) + Minute{hour} * 60 + minute;
}

struct Expected {
    Rule rule;
    Minute at;
    std::int64_t amount;
    Seriousness seriousness = Seriousness::None;
    bool operator==(const Expected&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Expected& e) {
    return out << hours::ruleName(e.rule) << " at " << hours::isoMinute(e.at) << " by " << e.amount << " "
               << hours::seriousnessName(e.seriousness);
}

struct RuleCase {
    std::string name;
    std::string days;
    std::vector<Expected> expected;
};

void PrintTo(const RuleCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<Expected> found(const std::string& days) {
    const Laid laid = lay(days);
    std::vector<Expected> result;
    for (const hours::Infringement& f : hours::checkPeriod(laid.charts, kMonday, laid.lastDay, "D").infringements) {
        result.push_back({f.rule, f.at, f.amount, f.seriousness});
    }
    return result;
}

class HoursRules : public testing::TestWithParam<RuleCase> {};

TEST_P(HoursRules, FindsWhatTheDaysBreak) {
    EXPECT_EQ(found(GetParam().days), GetParam().expected) << GetParam().days;
}

// Days of 24 h from 06:00 that keep every rule: 9 h of driving in two blocks; and an extended day of 9 h 01.
const std::string kDay = "C4h30 R45 C4h30 R14h15 ";
const std::string kExtended = "C4h30 R45 C4h R45 C31 R13h29 ";

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Limits, HoursRules,
    testing::Values(
        RuleCase{"ContinuousDrivingAtTheLimit", "R6h C4h30 R13h30", {}},
        RuleCase{"ContinuousDrivingAMinuteUnder", "R6h C4h29 R13h31", {}},
        RuleCase{"ContinuousDrivingAMinuteOver",
                 "R6h C4h31 R13h29",
                 {{Rule::ContinuousDriving, on(0, 10, 30), 1, Seriousness::Minor}}},
        RuleCase{"WorkNeitherBreaksNorAdds",
                 "R6h C2h T1h C2h31 R12h29",
                 {{Rule::ContinuousDriving, on(0, 11, 30), 1, Seriousness::Minor}}},
        RuleCase{"FiveHoursUninterruptedIsSerious",
                 "R6h C5h R13h",
                 {{Rule::ContinuousDriving, on(0, 10, 30), 30, Seriousness::Serious}}},
        RuleCase{"SixHoursIsVerySerious",
                 "R6h C6h R12h",
                 {{Rule::ContinuousDriving, on(0, 10, 30), 90, Seriousness::VerySerious}}},
        RuleCase{"FortyFiveMinuteBreakResets", "R6h C4h R45 C4h R9h15", {}},
        RuleCase{"FortyFourMinutesDoNot",
                 "R6h C3h R44 C2h R12h16",
                 {{Rule::ContinuousDriving, on(0, 11, 14), 30, Seriousness::Serious}}},
        RuleCase{"FifteenThenThirtyResets", "R6h C2h R15 C2h R30 C4h R9h15", {}},
        RuleCase{"ThirtyThenFifteenDoesNot",
                 "R6h C2h R30 C2h R15 C1h R12h15",
                 {{Rule::ContinuousDriving, on(0, 11, 15), 30, Seriousness::Serious}}},
        // Daily driving: 10 h at most (a day over 9 h is one of the week's two extended days).
        RuleCase{"TenHoursOfDrivingIsAnExtendedDay", "R6h C4h R45 C4h R45 C2h R6h30", {}},
        RuleCase{"TenHoursAndAMinuteIsOver",
                 "R6h C4h R45 C4h R45 C2h1 R6h29",
                 {{Rule::DailyDriving, on(0, 17, 30), 1, Seriousness::Minor}}},
        RuleCase{"ElevenHoursIsSerious",
                 "R6h C4h R45 C4h R45 C3h R5h30",
                 {{Rule::DailyDriving, on(0, 17, 30), 60, Seriousness::Serious}}},
        RuleCase{"TwoExtendedDaysAWeek", "R6h " + repeat(kExtended, 2) + kDay, {}},
        RuleCase{"AThirdExtendedDayIsOver9h",
                 "R6h " + repeat(kExtended, 3),
                 {{Rule::ExtendedDays, on(2, 16, 30), 1, Seriousness::Minor}}},
        // Sunday and Monday are in two weeks: three extended days over a Monday 00:00 are allowed.
        RuleCase{"ExtendedDaysCountPerWeek", "-5d R6h " + repeat(kExtended, 3), {}},
        // Week: 56 h from Monday 00:00; the minute before midnight on Sunday is the week's last.
        RuleCase{"WeeklyDrivingAtTheLimit", "R6h " + repeat(kDay, 6) + "R16h C2h R11h", {}},
        RuleCase{"WeeklyDrivingAMinuteOverOnSunday",
                 "R6h " + repeat(kDay, 6) + "R15h59 C2h1 R11h",
                 {{Rule::WeeklyDriving, on(6, 23, 59), 1, Seriousness::Minor}}},
        RuleCase{"DrivingAfterMondayMidnightIsTheNextWeeks", "R6h " + repeat(kDay, 6) + "R16h C2h1 R11h", {}},
        // Two consecutive weeks: 90 h.
        RuleCase{"FortnightAtTheLimit",
                 "R6h " + repeat(kDay, 6) + "C2h R22h " + repeat(kDay, 3) + "C4h30 R45 C2h30 R16h15",
                 {}},
        RuleCase{"FortnightAMinuteOver",
                 "R6h " + repeat(kDay, 6) + "C2h R22h " + repeat(kDay, 3) + "C4h30 R45 C2h31 R16h14",
                 {{Rule::FortnightDriving, on(10, 13, 45), 1, Seriousness::Minor}}},
        // Daily rest: within 24 h of the previous one's end, 9 h at least, 11 h unless reduced.
        RuleCase{"ReducedRestOfNineHoursKeepsTheRule", "R6h T15h R9h T15h R18h", {}},
        RuleCase{"RestAMinuteUnderNineHours",
                 "R6h T15h1 R8h59 T8h R9h T4h",
                 {{Rule::DailyRest, on(1, 6), 1, Seriousness::Minor}}},
        // Regulation (EU) 2016/403, Annex I, for a reduced rest: minor from 8 h, serious from 7 h, very serious under.
        RuleCase{"RestOfEightHoursIsMinor",
                 "R6h T15h2 R8h T8h58 R9h T4h",
                 {{Rule::DailyRest, on(1, 6), 60, Seriousness::Minor}}},
        RuleCase{"RestOfSevenHoursIsSerious",
                 "R6h T15h3 R7h T9h57 R9h T4h",
                 {{Rule::DailyRest, on(1, 6), 120, Seriousness::Serious}}},
        RuleCase{"RestAMinuteUnderSevenHoursIsVerySerious",
                 "R6h T15h4 R6h59 T9h57 R9h T4h",
                 {{Rule::DailyRest, on(1, 6), 121, Seriousness::VerySerious}}},
        RuleCase{"ThreeReducedRestsAreAllowed", "R6h " + repeat("T14h R10h ", 3) + "T13h R11h", {}},
        RuleCase{"AFourthReducedRestIsNot",
                 "R6h " + repeat("T14h R10h ", 4) + "T13h R11h",
                 {{Rule::ReducedDailyRests, on(3, 20), 60, Seriousness::Minor}}},
        RuleCase{"ASplitRestOfThreeThenNineIsRegular",
                 "R6h " + repeat("T14h R10h ", 3) + "T6h R3h T6h R9h " + "T13h R11h",
                 {}},
        RuleCase{"TwoHoursFiftyNineThenNineIsReduced",
                 "R6h " + repeat("T14h R10h ", 3) + "T6h R2h59 T6h1 R9h " + "T13h R11h",
                 {{Rule::ReducedDailyRests, on(3, 21), 120, Seriousness::Serious}}},
        // Weekly rest: begun within six 24-hour periods of the end of the previous one.
        RuleCase{"WeeklyRestOnTime", "R6h T10h R45h " + repeat("T13h R11h ", 6) + "R45h", {}},
        RuleCase{"WeeklyRestAMinuteLate",
                 "R6h T10h R45h " + repeat("T13h R11h ", 6) + "T1 R45h",
                 {{Rule::WeeklyRestLate, on(8, 13), 1, Seriousness::Minor}}},
        RuleCase{"TwoReducedWeeklyRestsInARow",
                 "R6h T10h R24h " + repeat("T13h R11h ", 4) + "T13h R24h T10h R14h",
                 {{Rule::WeeklyRest, on(6, 5), std::int64_t{21} * 60, Seriousness::VerySerious}}},
        // A day without a chart is not rest: nothing is judged across it, nothing is assumed.
        RuleCase{"DrivingOverAGapIsNotSummed", "R20h C4h -1d C4h R20h", {}},
        RuleCase{"NoRestChainAcrossAGap", "R6h T18h -1d T20h R4h", {}}),
    [](const testing::TestParamInfo<RuleCase>& c) { return c.param.name; });

// A reduced weekly rest is made up before Monday 00:00 four weeks after its own week's Monday: one block as
// long as the reduction, attached to a rest of 9 h (or beyond a regular weekly rest of 45 h). The cases end
// with work up to midnight: the rest a chart shows after its last activity would be a rest too.
struct CompensationCase {
    std::string name;
    std::string days;
    hours::Compensation::State state;
    Minute paidAt = -1;
    hours::Gap unseen{};
};

void PrintTo(const CompensationCase& c, std::ostream* out) {
    *out << c.name;
}

class ReducedWeeklyRest : public testing::TestWithParam<CompensationCase> {};

TEST_P(ReducedWeeklyRest, IsMadeUpOrNamed) {
    const CompensationCase& c = GetParam();
    const Laid laid = lay(c.days);
    const hours::Report report = hours::checkPeriod(laid.charts, kMonday, laid.lastDay, "D");
    ASSERT_FALSE(report.compensations.empty());
    const hours::Compensation& owed = report.compensations.front();
    EXPECT_EQ(owed.due, on(28, 0));
    EXPECT_EQ(std::string(hours::stateName(owed.state)), hours::stateName(c.state));
    EXPECT_EQ(owed.paidAt, c.paidAt);
    EXPECT_EQ(owed.unseen, c.unseen);
    // An infringement at the deadline exactly when it passed without the compensation, naming the gap.
    std::vector<Expected> late;
    for (const hours::Infringement& f : report.infringements) {
        if (f.rule == Rule::Compensation) {
            late.push_back({f.rule, f.at, f.amount, f.seriousness});
            EXPECT_EQ(f.unseen, c.unseen);
        }
    }
    const bool missed =
        c.state == hours::Compensation::State::Unpaid || c.state == hours::Compensation::State::PaidLate;
    std::vector<Expected> expected;
    if (missed) {
        expected.push_back({Rule::Compensation, on(28, 0), owed.owed});
    }
    EXPECT_EQ(late, expected);
}

using State = hours::Compensation::State;
// Work days whose 13 h rests leave 4 h beyond 9 h: less than the 5 h a 40 h weekly rest owes.
const std::string kShortOwed = "R6h T10h R40h " + repeat("T11h R13h ", 25);

INSTANTIATE_TEST_SUITE_P(
    Compensation, ReducedWeeklyRest,
    testing::Values(
        // 5 h owed, made up on a daily rest of 14 h; its first 5 h end at the deadline, or a minute after it.
        CompensationCase{"DailyRestOf9hAndTheDebtEndingAtTheDeadline", kShortOwed + "T11h R14h T1h", State::Paid,
                         on(27, 19)},
        CompensationCase{"AMinuteLate", kShortOwed + "T11h1 R14h T1h", State::PaidLate, on(27, 19, 1)},
        CompensationCase{"AMinuteShortIsNotPaid", kShortOwed + "T11h R13h59 T14h1", State::Unpaid},
        // 21 h owed, made up beyond a regular weekly rest; a minute short of it is still owed.
        CompensationCase{"WeeklyRestOf45hAndTheDebt", "R6h T10h R24h T13h R66h T1h", State::Paid, on(2, 5)},
        CompensationCase{"AMinuteShortOfIt", "R6h T10h R24h T13h R65h59 T1h", State::Open},
        // A rest of 24 h to 45 h is a reduced weekly rest itself.
        CompensationCase{"AnotherReducedWeeklyRestPaysNothing", "R6h T10h R40h T13h R30h T21h", State::Open},
        // Days without a chart are never the compensation: a rest on a chart after them is; without one the
        // infringement names them.
        CompensationCase{"PaidOnAChartAfterAGap", "R6h T10h R40h T16h -3d T11h R14h T1h", State::Paid, on(6, 11)},
        CompensationCase{"AGapBeforeTheDeadlineIsNamed",
                         "R6h T10h R40h T16h -3d " + repeat("T11h R13h ", 22) + "T24h",
                         State::Unpaid,
                         -1,
                         {on(3, 0), on(6, 0)}}),
    [](const testing::TestParamInfo<CompensationCase>& c) { return c.param.name; });

TEST(HoursReport, TheDebtOfAReducedWeeklyRestBeforeThePeriodIsReported) {
    // Reduced in the first week, unpaid at the deadline four weeks on: the period of the deadline's week shows
    // the infringement and the debt with its text.
    const Laid laid = lay("R6h T10h R40h " + repeat("T11h R13h ", 27) + "T15h");
    const hours::Report report = hours::checkPeriod(laid.charts, kMonday + 28, kMonday + 28, "D");
    ASSERT_EQ(report.compensations.size(), 1u);
    EXPECT_EQ(hours::describe(report.compensations[0]),
              "2026-03-02 16:00  Reduced weekly rest 40:00, 5:00 owed by 2026-03-30 00:00: not taken");
    ASSERT_FALSE(report.infringements.empty());
    EXPECT_EQ(report.infringements[0].rule, Rule::Compensation);
    EXPECT_EQ(hours::describe(report.infringements[0]),
              "2026-03-30 00:00  Reduced weekly rest not compensated by the end of the third week after it: 5:00 owed");
}

TEST(HoursReport, NamesGapsAndNeverCountsThemAsRest) {
    const Laid laid = lay("R6h T10h R8h -1d R6h C4h R14h -2d");
    const hours::Report report = hours::checkPeriod(laid.charts, kMonday, kMonday + 4, "Jones Ann");
    ASSERT_EQ(report.days.size(), 5u);
    EXPECT_EQ(report.days[1].totals.rest, 0);
    EXPECT_EQ(report.days[1].totals.unknown, 1440);
    EXPECT_TRUE(report.days[1].files.empty());
    EXPECT_EQ(report.days[2].totals.driving, 240);
    EXPECT_EQ(report.days[2].totals.rest, 1200);
    EXPECT_EQ(report.days[2].files, std::vector<std::string>{"CXDF_2026-03-04.XML"});
    const std::vector<hours::Gap> gaps{{on(1, 0), on(2, 0)}, {on(3, 0), on(5, 0)}};
    EXPECT_EQ(report.gaps, gaps);
    ASSERT_EQ(report.weeks.size(), 1u);
    EXPECT_EQ(report.weeks[0].totals.driving, 240);
    EXPECT_EQ(report.weeks[0].totals.unknown, 5 * 1440);
}

TEST(HoursReport, ChartsBeforeThePeriodCarryOnButOnlyThePeriodIsReported) {
    // Monday drives 4 h 30 up to midnight, Tuesday (the period) goes on without a break.
    const Laid laid = lay("R19h30 C4h30 C30 R23h30");
    const hours::Report report = hours::checkPeriod(laid.charts, kMonday + 1, kMonday + 1, "D");
    ASSERT_EQ(report.infringements.size(), 1u);
    EXPECT_EQ(report.infringements[0].rule, Rule::ContinuousDriving);
    EXPECT_EQ(report.infringements[0].at, on(1, 0));
    EXPECT_EQ(report.infringements[0].driver, "D");
    ASSERT_EQ(report.days.size(), 1u);
    EXPECT_EQ(report.days[0].totals.driving, 30);
    EXPECT_TRUE(report.gaps.empty());
}

TEST(HoursReport, AChartPastMidnightCoversTheNextMorning) {
    // A chart dated Monday running to Tuesday 03:00, the next dated Wednesday: Tuesday after 03:00 is the gap.
    hours::Chart monday{kMonday, {{'C', on(0, 20), on(1, 3)}}, "a"};
    hours::Chart wednesday{kMonday + 2, {{'T', on(2, 8), on(2, 9)}}, "b"};
    const hours::Report report = hours::checkPeriod({monday, wednesday}, kMonday, kMonday + 2, "D");
    EXPECT_EQ(report.gaps, (std::vector<hours::Gap>{{on(1, 3), on(2, 0)}}));
    EXPECT_EQ(report.days[1].totals.driving, 180);
}

TEST(CivilTime, DaysWeeksAndTexts) {
    EXPECT_EQ(hours::dayNumber(1970, 1, 1), 0);
    EXPECT_EQ(hours::isoDate(hours::dayNumber(2024, 2, 29)), "2024-02-29");
    EXPECT_EQ(hours::isoDate(hours::dayNumber(2024, 2, 29) + 1), "2024-03-01");
    EXPECT_EQ(hours::weekdayIndex(kMonday), 0);
    EXPECT_EQ(hours::mondayOf(kMonday + 6), kMonday);
    EXPECT_EQ(hours::mondayOf(kMonday + 7), kMonday + 7);
    EXPECT_EQ(hours::isoMinute(on(6, 23, 59)), "2026-03-08T23:59");
    EXPECT_EQ(hours::hoursText(56 * 60 + 1), "56:01");
}

} // namespace

/*
 * Checks the date that follows a chart date: the next day in the site's working week, going to the
 * first listed day after the last one or from a day not listed, and held back to today if it would
 * be later. Without a usable week it is simply the next calendar day, under the same limit. Each
 * row supplies the week of S1 and a fixed today.
 */
#include "exchange/NextChartDate.h"

#include "ExchangeFixture.h"

#include <gtest/gtest.h>

using namespace exchange_test;

struct NextDateCase {
    const char* name;
    QDate chartDate;
    QString siteRefId;
    QStringList workingDays; // of site "S1"; empty: the site has none
    QDate today;
    QDate expected;
};

class NextChartDateCases : public ::testing::TestWithParam<NextDateCase> {};

TEST_P(NextChartDateCases, FromTheWorkingWeek) {
    const NextDateCase& c = GetParam();
    MasterData data;
    // S9 works Tuesdays only, so taking the wrong site's week for Saturday 7 March would give 10
    // March instead of the expected date.
    data.setData({{"1", "LEEDS", "S1", ""}, {"1", "OTHER", "S9", ""}}, {{"S1", c.workingDays}, {"S9", {"2"}}}, {}, {},
                 {});
    const FixedClock clock({c.today.year(), c.today.month(), c.today.day(), 12, 0, 0, 0});
    EXPECT_EQ(NextChartDate(c.chartDate, c.siteRefId, data, clock), c.expected);
}

namespace {
const QStringList mondayToFriday{"1", "2", "3", "4", "5"};
const QDate saturday(2026, 3, 7);
// Far past the chart dates, so that the limit of today does not come into play.
const QDate later(2027, 1, 1);
} // namespace

// With days 1, 3 and 6, Saturday 7 March wraps to Monday 9; Thursday 5, not in that list, also
// goes to Monday 9 and not to Saturday 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextChartDateCases,
    ::testing::Values(
        NextDateCase{"saturdayToMonday", saturday, "S1", mondayToFriday, later, QDate(2026, 3, 9)},
        NextDateCase{"mondayInTheFutureGivesToday", saturday, "S1", mondayToFriday, QDate(2026, 3, 8),
                     QDate(2026, 3, 8)},
        NextDateCase{"thursdayToFriday", QDate(2026, 3, 5), "S1", mondayToFriday, later, QDate(2026, 3, 6)},
        NextDateCase{"fridayToMonday", QDate(2026, 3, 6), "S1", mondayToFriday, later, QDate(2026, 3, 9)},
        NextDateCase{"singleDaySameWeekday", saturday, "S1", {"6"}, later, saturday},
        NextDateCase{"lastWorkingDayWrapsToFirst", saturday, "S1", {"1", "3", "6"}, later, QDate(2026, 3, 9)},
        NextDateCase{"wednesdayToSaturday", QDate(2026, 3, 4), "S1", {"1", "3", "6"}, later, saturday},
        NextDateCase{
            "notAWorkingDayGoesToTheFirst", QDate(2026, 3, 5), "S1", {"1", "3", "6"}, later, QDate(2026, 3, 9)},
        NextDateCase{"noSite", saturday, "", mondayToFriday, later, QDate(2026, 3, 8)},
        NextDateCase{"unknownSite", saturday, "S5", mondayToFriday, later, QDate(2026, 3, 8)},
        NextDateCase{"siteWithoutWorkingDays", saturday, "S1", {}, later, QDate(2026, 3, 8)},
        // A day number that names no weekday cannot be searched for.
        NextDateCase{"dayNumberOutOfRange", saturday, "S1", {"6", "8"}, later, QDate(2026, 3, 8)},
        NextDateCase{"dayNumberNotANumber", saturday, "S1", {"six", "x"}, later, QDate(2026, 3, 8)},
        NextDateCase{"tomorrowIsToday", QDate(2026, 3, 4), "", {}, QDate(2026, 3, 4), QDate(2026, 3, 4)}),
    [](const ::testing::TestParamInfo<NextDateCase>& param) { return std::string(param.param.name); });

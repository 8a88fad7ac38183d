/*
 * Checks how a driver's start and finish dates place a chart date: both end days count as
 * employed, a chart date before the start or after the finish is outside, and an empty finish date
 * or an unparsable start date is unreadable rather than outside. Each table row becomes one test,
 * run through the same parameterised body.
 */
#include "exchange/DriverEmployment.h"

#include <gtest/gtest.h>

struct EmploymentCase {
    // Becomes the last part of the test's name through the lambda at the end, so it must be unique
    // in the table and hold only letters, digits and underscores.
    const char* name;
    const char* startDate;
    const char* finishDate;
    QDate chartDate;
    Employment expected;
};

class DriverEmploymentCases : public ::testing::TestWithParam<EmploymentCase> {};

TEST_P(DriverEmploymentCases, ChartDateAgainstTheDriversDates) {
    const EmploymentCase& c = GetParam();
    Tdriver_record driver;
    driver.startDate = c.startDate;
    driver.finishDate = c.finishDate;
    EXPECT_EQ(driverEmployment(driver, c.chartDate), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DriverEmploymentCases,
    ::testing::Values(
        EmploymentCase{"startsOnTheChartDate", "2026-03-05T00:00:00", "2099-12-31", QDate(2026, 3, 5),
                       Employment::Employed},
        EmploymentCase{"finishesOnTheChartDate", "2020-01-01", "2026-03-05T00:00:00", QDate(2026, 3, 5),
                       Employment::Employed},
        EmploymentCase{"startsTheDayAfter", "2026-03-06", "2099-12-31", QDate(2026, 3, 5), Employment::Outside},
        EmploymentCase{"finishedTheDayBefore", "2020-01-01", "2026-03-04", QDate(2026, 3, 5), Employment::Outside},
        EmploymentCase{"otherSeparators", "2026/03/05", "2026.03.05", QDate(2026, 3, 5), Employment::Employed},
        EmploymentCase{"noFinishDate", "2020-01-01", "", QDate(2026, 3, 5), Employment::Unreadable},
        EmploymentCase{"notADate", "05/03/2026", "2099-12-31", QDate(2026, 3, 5), Employment::Unreadable}),
    [](const ::testing::TestParamInfo<EmploymentCase>& param) { return std::string(param.param.name); });

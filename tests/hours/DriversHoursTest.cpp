/*
 * Runs DriversHours::check on single days and describe on hand-made infringements. Each case gives
 * a day as spans in minutes; lay turns them into activities in the fixture's list, in
 * half-minutes, and the result is compared with the expected infringements. Their times and
 * amounts are in half-minutes too, hence the factor of 2 on the expected side only.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/RecapFixture.h"
#include "hours/DriversHours.h"

namespace {

using DriversHours::Infringement;
using DriversHours::Rule;

// A day given as kinds and lengths in minutes, laid end to end from a start (half-minutes).
struct Span {
    // R is rest, C driving and T other work.
    char kind;
    int minutes;
};

struct HoursCase {
    std::string name;
    std::vector<Span> day;
    // In the order check returns them, since the vectors are compared element by element.
    std::vector<Infringement> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the bytes of
// the struct.
void PrintTo(const HoursCase& c, std::ostream* out) {
    *out << c.name;
}

class DriversHoursTest : public RecapTest, public testing::WithParamInterface<HoursCase> {
protected:
    // Each span begins where the last one ended: a rest of 6 h from 0 takes 720 half-minutes, so
    // the next starts at 720, which is 06:00. The modulo brings a start past midnight back onto
    // the dial of 2880 half-minutes.
    void lay(const std::vector<Span>& spans, int start = 0) {
        for (const Span& s : spans) {
            list.add(TActivite::create(s.kind, start % 2880, s.minutes * 2));
            start += s.minutes * 2;
        }
    }
};

// Gives minutes: h(4, 31) is 271, and 542 once doubled for an expected value.
constexpr int h(int hours, int minutes = 0) {
    return hours * 60 + minutes;
}

TEST_P(DriversHoursTest, FindsWhatTheDayBreaks) {
    lay(GetParam().day);
    EXPECT_EQ(DriversHours::check(list), GetParam().expected);
}

// An amount is the whole driving or rest measured, not the excess. Continuous driving is timed
// when 4 h 30 is reached: with breaks of 30 then 15 minutes, 4 h are driven by 10:45, so the time
// is 11:15. Daily driving carries time 0, a short rest the time it began. The names become test
// names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Limits, DriversHoursTest,
    testing::Values(
        HoursCase{"FourAndAHalfHoursExactlyIsAllowed", {{'R', h(6)}, {'C', h(4, 30)}, {'R', h(13, 30)}}, {}},
        HoursCase{"HalfAMinuteMoreIsContinuousDriving",
                  {{'R', h(6)}, {'C', h(2)}, {'T', h(1)}, {'C', h(2, 31)}, {'R', h(12, 29)}},
                  // Work neither breaks the period nor adds to it: passed at 06:00 + 3 h + 2 h 30.
                  {{Rule::ContinuousDriving, h(11, 30) * 2, h(4, 31) * 2}}},
        HoursCase{
            "FortyFiveMinuteBreakResets", {{'R', h(6)}, {'C', h(4)}, {'R', 45}, {'C', h(4)}, {'R', h(9, 15)}}, {}},
        HoursCase{"FortyFourMinutesDoNot",
                  {{'R', h(6)}, {'C', h(3)}, {'R', 44}, {'C', h(2)}, {'R', h(12, 16)}},
                  {{Rule::ContinuousDriving, (h(9) + 44 + 90) * 2, h(5) * 2}}},
        HoursCase{"FifteenThenThirtySplitResets",
                  {{'R', h(6)}, {'C', h(2)}, {'R', 15}, {'C', h(2)}, {'R', 30}, {'C', h(4)}, {'R', h(9, 15)}},
                  {}},
        HoursCase{"ThirtyThenFifteenDoesNotComplete",
                  {{'R', h(6)}, {'C', h(2)}, {'R', 30}, {'C', h(2)}, {'R', 15}, {'C', h(1)}, {'R', h(12, 15)}},
                  {{Rule::ContinuousDriving, (h(10, 45) + 30) * 2, h(5) * 2}}},
        HoursCase{"FourteenMinutesAreNoFirstPart",
                  {{'R', h(6)}, {'C', h(2)}, {'R', 14}, {'C', h(2)}, {'R', 30}, {'C', h(1)}, {'R', h(12, 16)}},
                  // The 30 minutes are only a first part; the period runs on.
                  {{Rule::ContinuousDriving, h(11, 14) * 2, h(5) * 2}}},
        HoursCase{"NineHoursOfDrivingIsAllowed",
                  {{'R', h(5)}, {'C', h(4, 30)}, {'R', 45}, {'C', h(4, 30)}, {'R', h(9, 15)}},
                  {}},
        HoursCase{"TenHoursIsAnExtendedDay",
                  {{'R', h(3, 30)}, {'C', h(4, 30)}, {'R', 45}, {'C', h(4, 30)}, {'R', 45}, {'C', h(1)}, {'R', h(9)}},
                  {{Rule::DailyDrivingOver9h, 0, h(10) * 2}}},
        HoursCase{
            "TenHoursAndOneMinute",
            {{'R', h(3)}, {'C', h(4, 30)}, {'R', 45}, {'C', h(4, 30)}, {'R', 45}, {'C', h(1, 1)}, {'R', h(9, 29)}},
            {{Rule::DailyDrivingOver10h, 0, (h(10) + 1) * 2}}},
        HoursCase{"RestOfNineHoursIsEnough", {{'C', h(4)}, {'R', 45}, {'T', h(10, 15)}, {'R', h(9)}}, {}},
        HoursCase{"RestOfEightHoursFiftyNine",
                  {{'C', h(4)}, {'R', 45}, {'T', h(10, 16)}, {'R', h(8, 59)}},
                  {{Rule::DailyRestUnder9h, (h(15) + 1) * 2, (h(8) + 59) * 2}}},
        HoursCase{"RestReadRoundTheDial",
                  // Five hours that close the dial and four that open it are one rest of nine.
                  {{'R', h(4)}, {'T', h(2)}, {'C', h(4)}, {'R', h(1)}, {'T', h(8)}, {'R', h(5)}},
                  {}},
        HoursCase{"AllRest", {{'R', h(24)}}, {}}),
    [](const testing::TestParamInfo<HoursCase>& param) { return param.param.name; });

// Without any activity there is no rest of 9 h either, yet no infringement is expected.
TEST_F(RecapTest, DriversHoursOfAnEmptyListAreNone) {
    EXPECT_TRUE(DriversHours::check(list).empty());
}

} // namespace

namespace {

// The second argument separates hours from minutes, while limits such as 4 h 30 are fixed text.
TEST(DriversHoursText, SaysTheRuleTheAmountAndTheTime) {
    using DriversHours::describe;
    EXPECT_EQ(describe({Rule::ContinuousDriving, h(11, 30) * 2, h(4, 31) * 2}, ':'),
              "Continuous driving 04:31 without a 45 min break (4 h 30 passed at 11:30)");
    EXPECT_EQ(describe({Rule::DailyDrivingOver9h, 0, h(10) * 2}, '.'),
              "Daily driving 10.00: over 9 h (an extended day)");
    EXPECT_EQ(describe({Rule::DailyDrivingOver10h, 0, (h(10) + 1) * 2}, ':'), "Daily driving 10:01: over 10 h");
    EXPECT_EQ(describe({Rule::DailyRestUnder9h, (h(15) + 1) * 2, (h(8) + 59) * 2}, ':'),
              "Longest rest 08:59 from 15:01: no daily rest of 9 h");
}

} // namespace

/*
 * Checks the totals and the working-day span computed from an activity list, and the texts a view
 * receives for them. Times and durations count half-minutes, 2880 to a day, so 600 reads as 05:00.
 * The fixture's context ties one list to its totals, span, copies and recording view: a call on
 * the context changes the fixture's members, which the tests then read. The display tests set
 * totals or span directly, so they do not depend on the computation.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "RecapFixture.h"
#include "activities/DayTotals.h"

namespace {

using Result = DayTotalsView::Result;

// Records what the main window would show.
class RecordingView : public DayTotalsView {
public:
    void showDayStart(const std::string& text) override { startText = text; }
    void showDayEnd(const std::string& text) override { endText = text; }
    void showResult(Result which, const std::string& text) override { results[which] = text; }

    std::string startText;
    std::string endText;
    // Reading a missing key with [] adds an empty text, so a result that was never shown fails its
    // check.
    std::map<Result, std::string> results;
};

class DayTotalsTest : public RecapTest {
protected:
    DayTotals totals;
    // -1 is no time of day, so a span left unwritten shows up in the checks.
    std::int32_t dayStart = -1;
    std::int32_t dayEnd = -1;
    DayTotalsCopies copies;
    RecordingView view;
    DayTotalsContext context{list, totals, dayStart, dayEnd, copies, view, ':'};
};

TEST_F(DayTotalsTest, TotalsByKindAndTheWorkingDay) {
    fill({{'R', 0, 600},
          {'C', 600, 240, 80, 7},
          {'T', 840, 120, 5, 5},
          {'D', 960, 60},
          {'C', 1020, 300, 20, 3},
          {'R', 1320, 1560}});
    // The cursor sits in mid-list to prove that the computation leaves it where it was.
    list.setCurrent(list.at(2));
    ComputeDayTotals(context);

    EXPECT_EQ(totals, (DayTotals{2160, 60, 120, 540, 100, 10})) << "km of a non-driving activity are not counted";
    EXPECT_EQ(copies.km, 100);
    EXPECT_EQ(copies.conso, 10);
    // Leading and trailing rest lie outside the working day.
    EXPECT_EQ(dayStart, 600);
    EXPECT_EQ(dayEnd, 1320);
    EXPECT_EQ(view.startText, "05:00");
    EXPECT_EQ(view.endText, "11:00");
    EXPECT_EQ(list.current(), list.at(2));
}

// The last activity ends at 2620 + 260 = 2880, which is stored as 0. A lone rest gives start 0 and
// its own start, 100, as the end.
TEST_F(DayTotalsTest, DaySpanWithoutRestAtTheEnds) {
    fill({{'C', 2700, 400}, {'R', 220, 2400}, {'T', 2620, 260}});
    ComputeDaySpan(context);
    EXPECT_EQ(dayStart, 2700);
    EXPECT_EQ(dayEnd, 0) << "end wraps past midnight";

    list.ClearAndFree();
    fill({{'R', 100, 2880}});
    ComputeDaySpan(context);
    EXPECT_EQ(dayStart, 0);
    EXPECT_EQ(dayEnd, 100);
}

TEST_F(DayTotalsTest, CopiesKeepSixteenBits) {
    fill({{'C', 0, 2880, 70000, 65537}});
    ComputeDayTotals(context);
    EXPECT_EQ(totals.km, 70000);
    // The copy wraps modulo 65536 to 4464, while the total keeps the full value.
    EXPECT_EQ(copies.km, 70000 - 65536);
    EXPECT_EQ(copies.conso, 1);
}

TEST_F(DayTotalsTest, EmptyListGivesZeros) {
    copies.km = 5;
    totals.driving = 9;
    ComputeDayTotals(context);
    EXPECT_EQ(totals, DayTotals{});
    EXPECT_EQ(copies.km, 0);
    EXPECT_EQ(dayStart, 0);
    EXPECT_EQ(dayEnd, 0);
}

// The span is 300 - 2700 + 2880 = 480. The rest shown is what the other three kinds leave of that
// span, not the rest total, which is 0 here.
TEST_F(DayTotalsTest, ShowUsesTheSpanAcrossMidnight) {
    totals = DayTotals{0, 50, 100, 200, 321, 0};
    dayStart = 2700;
    dayEnd = 300;
    context.timeSeparator = '.';
    ShowDayTotals(context);
    EXPECT_EQ(view.results[Result::Total], "04.00"); // 480 half-minutes
    EXPECT_EQ(view.results[Result::Rest], "01.05");  // 480 - 350
    EXPECT_EQ(view.results[Result::Driving], "01.40");
    EXPECT_EQ(view.results[Result::Work], "00.50");
    EXPECT_EQ(view.results[Result::Availability], "00.25");
    EXPECT_EQ(view.results[Result::Distance], "321");
}

TEST_F(DayTotalsTest, ShowCountsAnEmptySpanAsAWholeDay) {
    totals = DayTotals{2880, 0, 0, 0, 0, 0};
    dayStart = 0;
    dayEnd = 0;
    ShowDayTotals(context);
    EXPECT_EQ(view.results[Result::Total], "24:00");
    EXPECT_EQ(view.results[Result::Rest], "24:00");
}

// With every total at zero the span from 600 to 900 is ignored; equal ends count as a whole day
// only when some time was totalled.
TEST_F(DayTotalsTest, ShowWithoutTimesClearsEverything) {
    dayStart = 600;
    dayEnd = 900;
    view.startText = "05:00";
    ShowDayTotals(context);
    for (Result r : {Result::Rest, Result::Total, Result::Driving}) {
        EXPECT_EQ(view.results[r], "00:00");
    }
    EXPECT_EQ(view.results[Result::Distance], "0");
    EXPECT_EQ(view.startText, "00:00");
    EXPECT_EQ(view.endText, "00:00");
}

// Rotation must come before normalising, which does not join the last activity to the first. The
// rest total is 2640, yet the rest shown is 0 because driving fills the span from 600 to 840.
TEST_F(DayTotalsTest, SetDayStartRotatesNormalisesAndRecomputes) {
    list.setAccuracy(2);
    fill({{'R', 0, 600}, {'C', 600, 240, 30}, {'R', 840, 2040}});
    SetDayStart(context, list.at(1));
    // The two rests now meet and become one.
    EXPECT_EQ(rowsOf(list), (std::vector<Row>{{'C', 600, 240, 30}, {'R', 840, 2640}}));
    EXPECT_EQ(totals, (DayTotals{2640, 0, 0, 240, 30, 0}));
    EXPECT_EQ(dayStart, 600);
    EXPECT_EQ(dayEnd, 840);
    EXPECT_EQ(view.results[Result::Total], "02:00");
    EXPECT_EQ(view.results[Result::Rest], "00:00");
}

TEST_F(DayTotalsTest, SetDayStartWithoutActivityOnlyRecomputes) {
    list.setAccuracy(2);
    fill({{'R', 0, 600}, {'C', 600, 2280, 30}});
    SetDayStart(context, nullptr);
    EXPECT_EQ(list.first()->kind(), 'R');
    EXPECT_EQ(totals.driving, 2280);
}

TEST(DayLists, ClearAndCapacities) {
    std::array<TRecap, 2> lists;
    SetListCapacities(lists);
    // One activity per half-minute is the most that a day of samples can produce.
    EXPECT_GE(lists[0].capacity(), 2880u);
    EXPECT_GE(lists[1].capacity(), 2880u);
    lists[0].AppendSample('R');
    lists[1].AppendSample('C');
    EXPECT_TRUE(HasActivities(lists[1]));
    ClearLists(lists[0], lists[1]);
    EXPECT_FALSE(HasActivities(lists[0]));
    EXPECT_FALSE(HasActivities(lists[1]));
}

} // namespace

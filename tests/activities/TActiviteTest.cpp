/*
 * Checks a single activity: its place on the 2880-step dial, copying, virtual dispatch, and its
 * display as colour, row texts and grid cells. An activity stores a start and a duration in
 * half-minutes, so its end is derived and may lie past midnight. Distance and consumption are
 * carried for each kind, and the display decides where they are shown.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TestGrid.h"
#include "activities/ActivityRow.h"
#include "activities/TActivite.h"

namespace {

// The end is start plus duration modulo 2880: 2800 + 200 gives 120, so 119 is the last time
// inside. A duration of 0 behaves like a whole day, since both bring the end back to the start.
TEST(Activity, ContainsFollowsTheDial) {
    struct Case {
        int start, duration, t;
        bool expected;
    };
    for (const Case c :
         {// Plain span: start included, end excluded.
          Case{100, 50, 100, true}, Case{100, 50, 149, true}, Case{100, 50, 150, false}, Case{100, 50, 99, false},
          // Across midnight.
          Case{2800, 200, 2850, true}, Case{2800, 200, 100, true}, Case{2800, 200, 119, true},
          Case{2800, 200, 120, false}, Case{2800, 200, 2799, false},
          // A whole day, and an empty activity, contain every time.
          Case{0, 2880, 0, true}, Case{0, 2880, 2879, true}, Case{500, 2880, 10, true}, Case{500, 0, 10, true}}) {
        const TActivite a('R', c.start, c.duration);
        EXPECT_EQ(a.contains(c.t), c.expected) << "start " << c.start << " duration " << c.duration << " t " << c.t;
    }
}

// Start and end are each rounded down to an even half-minute, and the duration is what lies
// between. For 5/7 the end 12 stays and the start drops to 4, giving 8; for 4/7 the end 11 drops
// to 10, giving 6.
TEST(Activity, AlignToMinutesMovesBothEndsDown) {
    struct Case {
        int start, duration, alignedStart, alignedDuration;
    };
    for (const Case c :
         {Case{5, 7, 4, 8}, Case{4, 7, 4, 6}, Case{5, 6, 4, 6}, Case{4, 6, 4, 6}, Case{2879, 1, 2878, 2}}) {
        TActivite a('C', c.start, c.duration);
        a.AlignToMinutes();
        EXPECT_EQ(a.start(), c.alignedStart) << c.start << "/" << c.duration;
        EXPECT_EQ(a.duration(), c.alignedDuration) << c.start << "/" << c.duration;
    }
}

// clone hands a new object to the caller, who must free it. The further values are numbered from 1
// to 3, and other numbers throw.
TEST(Activity, CloneCarriesEveryValue) {
    const TActivite a('C', 12, 34, 56, 78, 1, 2, 3);
    std::unique_ptr<TActivite> copy(a.clone());
    EXPECT_EQ(copy->kind(), 'C');
    EXPECT_EQ(copy->start(), 12);
    EXPECT_EQ(copy->duration(), 34);
    EXPECT_EQ(copy->km(), 56);
    EXPECT_EQ(copy->conso(), 78);
    EXPECT_EQ(copy->further(1), 1);
    EXPECT_EQ(copy->further(2), 2);
    EXPECT_EQ(copy->further(3), 3);
    EXPECT_THROW((void)copy->further(4), std::out_of_range);
}

// A derived activity (as the overlay's ring activity) is cloned and measured through the base.
class RingActivity : public TActivite {
public:
    using TActivite::TActivite;
    TActivite* clone() const override { return new RingActivity(*this); }
    std::int32_t GetDuration() const override { return 42; }
};

// The stored duration is 5, so 42 can only come from the override, called here through the base
// type of the copy.
TEST(Activity, VirtualOperationsDispatchToDerivedClasses) {
    const RingActivity ring('T', 0, 5);
    const TActivite& base = ring;
    std::unique_ptr<TActivite> copy(base.clone());
    EXPECT_NE(dynamic_cast<RingActivity*>(copy.get()), nullptr);
    EXPECT_EQ(copy->GetDuration(), 42);
}

TEST(Activity, ClearDistanceKeepsTime) {
    TActivite a('C', 10, 20, 30, 40);
    a.ClearDistance();
    EXPECT_EQ(a.km(), 0);
    EXPECT_EQ(a.conso(), 0);
    EXPECT_EQ(a.duration(), 20);
}

TEST(Activity, KindColourComesFromTheSettingsOrTheFallback) {
    ActivityColours colours;
    colours.rest = 1;
    colours.available = 2;
    colours.work = 3;
    colours.driving = 4;
    EXPECT_EQ(TActivite('R', 0, 1).KindColour(colours, 99), 1u);
    EXPECT_EQ(TActivite('D', 0, 1).KindColour(colours, 99), 2u);
    EXPECT_EQ(TActivite('T', 0, 1).KindColour(colours, 99), 3u);
    EXPECT_EQ(TActivite('C', 0, 1).KindColour(colours, 99), 4u);
    // An unknown letter takes the fallback instead of failing; 99 differs from the four set
    // colours.
    EXPECT_EQ(TActivite('X', 0, 1).KindColour(colours, 99), 99u);
}

// The row every activity list shows: times at midnight, at 24:00, on odd half-minutes and across midnight;
// distance and consumption for driving only, the consumption where the chart records it.
TEST(Activity, RowTextsOfEveryList) {
    struct Case {
        TActivite activity;
        char separator;
        bool hasConso;
        ActivityRow row;
    };
    const Case cases[] = {
        {TActivite('R', 0, 2880), ':', true, {"00:00", "24:00", "", ""}},
        {TActivite('C', 2879, 1, 4, 2), ':', true, {"23:59", "00:00", "4", "2"}},
        {TActivite('C', 2760, 240, 87, 12), '.', false, {"23.00", "02.00", "87", ""}},
        {TActivite('T', 961, 241, 87, 12), ':', true, {"08:00", "02:00", "", ""}},
        {TActivite('C', 2880, 0, 0, 0), ':', true, {"24:00", "00:00", "0", "0"}},
    };
    // Half-minutes are cut off, not rounded: 2879 is 23:59 and a half and shows 23:59, and a
    // duration of 1 shows 00:00. Driving with no distance shows "0", while other kinds show empty
    // texts.
    for (const Case& c : cases) {
        const ActivityRow row = activityRow(c.activity, c.separator, c.hasConso);
        const std::vector<std::string> got{row.start, row.duration, row.km, row.conso};
        EXPECT_EQ(got, (std::vector<std::string>{c.row.start, c.row.duration, c.row.km, c.row.conso}))
            << c.activity.kind() << ' ' << c.activity.start() << '+' << c.activity.duration();
    }
}

// The arguments after the grid are row and first column. Five cells are written from there, so
// cells 0 and 6 of the row stay empty.
TEST(Activity, FillGridRowWritesFiveCellsFromTheColumn) {
    TestGrid grid;
    grid.setRowCount(3);
    grid.setColumnCount(7);
    ActivityGridTexts texts;
    texts.timeSeparator = '.';
    TActivite('C', 961, 241, 87, 12).FillGridRow(grid, 2, 1, texts);
    EXPECT_EQ(grid.row(2), (std::vector<std::string>{"", "Drive", "08.00", "02.00", "87", "12", ""}));

    // An unknown kind still fills its row, with "?" for the name; without a texts argument the
    // separator is a colon.
    TActivite('Q', 0, 2880).FillGridRow(grid, 0, 0);
    EXPECT_EQ(grid.cell(0, 0), "?");
    EXPECT_EQ(grid.cell(0, 2), "24:00");
}

} // namespace

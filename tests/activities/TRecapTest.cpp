/*
 * Checks the activity list as a ring of one day: moving around it, freeing, building it from
 * samples, sharing distance, merging and filling a grid. The list holds pointers and its
 * destructor frees nothing, so activities are freed by explicit calls, which the fixture makes for
 * its own list and the tests make for their local ones. Neighbours are cyclic for deleting and
 * merging, but normalising joins equal kinds only within the list order. A cursor marks the
 * current activity and must follow or drop it when it goes away.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RecapFixture.h"
#include "TestGrid.h"

namespace {

using Navigation = RecapTest;

// The cyclic steps have nothing to wrap to here and return null, and moving the first element is a
// harmless no-op.
TEST_F(Navigation, EmptyListHasNoElements) {
    EXPECT_EQ(list.first(), nullptr);
    EXPECT_EQ(list.last(), nullptr);
    EXPECT_EQ(list.NextCyclic(nullptr), nullptr);
    EXPECT_EQ(list.PreviousCyclic(nullptr), nullptr);
    list.MoveFirstToEnd();
    EXPECT_TRUE(list.isEmpty());
}

// Activities are found by address. One that is not in the list has no plain neighbour, but a
// cyclic step from it falls back to the first element going forward, as a step back from null
// gives the last.
TEST_F(Navigation, NeighboursAndWrapAround) {
    fill({{'R', 0, 10}, {'C', 10, 10}, {'T', 20, 2860}});
    TActivite* a = list.at(0);
    TActivite* b = list.at(1);
    TActivite* c = list.at(2);
    TActivite foreign('R', 0, 1);

    EXPECT_EQ(list.NextOf(a), b);
    EXPECT_EQ(list.NextOf(c), nullptr);
    EXPECT_EQ(list.NextOf(nullptr), nullptr);
    EXPECT_EQ(list.NextOf(&foreign), nullptr);
    EXPECT_EQ(list.PreviousOf(b), a);
    EXPECT_EQ(list.PreviousOf(a), nullptr);
    EXPECT_EQ(list.PreviousOf(&foreign), nullptr);

    EXPECT_EQ(list.NextCyclic(c), a);
    EXPECT_EQ(list.NextCyclic(&foreign), a);
    EXPECT_EQ(list.PreviousCyclic(a), c);
    EXPECT_EQ(list.PreviousCyclic(nullptr), c);
}

// Rotation changes the order only, so the starts stay as they were and the list may begin at 20.
// Inserting after null puts the activity in front. Neither operation adjusts the times of the
// neighbours.
TEST_F(Navigation, RotateAndInsert) {
    fill({{'R', 0, 10}, {'C', 10, 10}, {'T', 20, 2860}});
    TActivite* c = list.at(2);
    list.RotateToFirst(c);
    EXPECT_EQ(rowsOf(list), (std::vector<Row>{{'T', 20, 2860}, {'R', 0, 10}, {'C', 10, 10}}));
    list.RotateToFirst(nullptr);
    EXPECT_EQ(list.first(), c);

    list.InsertAfter(TActivite::create('D', 5, 1), nullptr);
    list.InsertAfter(TActivite::create('D', 6, 1), list.last());
    list.InsertAfter(TActivite::create('D', 7, 1), c);
    EXPECT_EQ(rowsOf(list),
              (std::vector<Row>{{'D', 5, 1}, {'T', 20, 2860}, {'D', 7, 1}, {'R', 0, 10}, {'C', 10, 10}, {'D', 6, 1}}));
}

using Freeing = RecapTest;

// The freed time is not given to a neighbour: the list now has a hole from 10 to 20.
// DeleteActivity is the operation that closes it.
TEST_F(Freeing, RemoveAndFreeTakesOnlyThatActivity) {
    fill({{'R', 0, 10}, {'C', 10, 10}, {'T', 20, 2860}});
    TActivite* b = list.at(1);
    list.setCurrent(b);
    list.RemoveAndFree(b);
    EXPECT_EQ(rowsOf(list), (std::vector<Row>{{'R', 0, 10}, {'T', 20, 2860}}));
    EXPECT_EQ(list.current(), nullptr) << "the cursor must not point at a freed activity";
    list.RemoveAndFree(nullptr);
    EXPECT_EQ(list.count(), 2);
}

// The unique_ptr frees the foreign activity itself, so a list that freed it too would cause a
// double free. The refusal must also come before any change to the list.
TEST_F(Freeing, ForeignActivitiesAreRefusedNotFreed) {
    fill({{'R', 0, 10}, {'C', 10, 2870}});
    auto foreign = std::make_unique<TActivite>('R', 0, 1);
    EXPECT_THROW(list.RemoveAndFree(foreign.get()), std::invalid_argument);
    EXPECT_THROW(list.DeleteActivity(foreign.get()), std::invalid_argument);
    EXPECT_THROW(list.MergeIntoPrevious(foreign.get()), std::invalid_argument);
    EXPECT_EQ(rowsOf(list), (std::vector<Row>{{'R', 0, 10}, {'C', 10, 2870}}));
}

TEST_F(Freeing, DestroyingAListFreesNothing) {
    auto shared = std::make_unique<TActivite>('R', 0, 2880);
    {
        // The inner list only refers to the activity and goes out of scope before its owner does.
        TRecap references;
        references.add(shared.get());
    }
    EXPECT_EQ(shared->duration(), 2880); // still alive: the sanitizer would report a use after free
}

TEST_F(Freeing, RemoveIfOnlyNeedsExactlyOneElement) {
    fill({{'R', 0, 10}, {'C', 10, 2870}});
    list.RemoveIfOnly(list.first());
    EXPECT_EQ(list.count(), 2);

    list.RemoveAndFree(list.last());
    list.setCurrent(list.first());
    list.RemoveIfOnly(list.first());
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.current(), nullptr);
}

TEST_F(Freeing, AppendClonesCopiesIntoSeparateActivities) {
    fill({{'R', 0, 10}, {'C', 10, 2870, 5, 1}});
    TRecap copy;
    EXPECT_EQ(copy.appendClones(list), 2);
    EXPECT_EQ(rowsOf(copy), rowsOf(list));
    EXPECT_NE(copy.first(), list.first());
    // Appending a list to itself must stop after the elements it had at the start, so 2 become 4.
    list.appendClones(list);
    EXPECT_EQ(list.count(), 4);
    copy.ClearAndFree();
}

// The source must end up empty and without a cursor; otherwise the fixture's cleanup would free
// the activity a second time.
TEST_F(Freeing, MovingAListMovesItsCursor) {
    fill({{'R', 0, 2880}});
    list.setCurrent(list.first());
    TRecap moved(std::move(list));
    EXPECT_EQ(moved.current(), moved.first());
    EXPECT_EQ(list.current(), nullptr);
    EXPECT_TRUE(list.isEmpty());
    moved.ClearAndFree();
}

using Samples = RecapTest;

// Each sample adds one half-minute, and the return value is the number of activities, not samples.
// A change of kind opens a new activity where the last one ends, here at 2 and at 2 + 3 = 5.
TEST_F(Samples, AppendSampleBuildsRunsOfOneKind) {
    EXPECT_EQ(list.AppendSample('R'), 1);
    EXPECT_EQ(list.AppendSample('R'), 1);
    EXPECT_EQ(list.AppendSample('C'), 2);
    list.AppendSample('C');
    list.AppendSample('C');
    list.AppendSample('R');
    EXPECT_EQ(rowsOf(list), (std::vector<Row>{{'R', 0, 2}, {'C', 2, 3}, {'R', 5, 1}}));
}

TEST_F(Samples, AWholeDayOfOneKindIsOneActivity) {
    for (int t = 0; t < 2880; ++t) {
        list.AppendSample('T');
    }
    EXPECT_EQ(rowsOf(list), (std::vector<Row>{{'T', 0, 2880}}));
}

// The previous activity ends at 2870 + 10 = 2880, which is midnight, so the new start is 0.
TEST_F(Samples, NewRunStartsModuloTheDay) {
    fill({{'R', 2870, 10}});
    list.AppendSample('C');
    EXPECT_EQ(list.last()->start(), 0);
}

using Distance = RecapTest;

// The first activity gets the summed km times its part of the summed duration, cut to a whole
// number, and the second gets the remainder, so no km is lost. If either is shorter than the
// accuracy, both keep their km: 40 and 1 would otherwise give 9 and 1. Consumption is not shared.
TEST_F(Distance, ShareDistanceSplitsByDurationWithAFloatRatio) {
    struct Case {
        int durationA, durationB, kmA, kmB, expectA, expectB;
    };
    list.setAccuracy(2);
    // 10 x 0.33333334f truncates to 3; 10 x 0.7f (0.69999999) truncates to 6, not 7.
    for (const Case c : {Case{20, 40, 10, 0, 3, 7}, Case{70, 30, 4, 6, 6, 4}, Case{2, 2, 1, 0, 0, 1},
                         Case{1, 40, 10, 0, 10, 0}, Case{40, 1, 10, 0, 10, 0}}) {
        TActivite a('C', 0, c.durationA, c.kmA, 5);
        TActivite b('C', c.durationA, c.durationB, c.kmB, 6);
        list.ShareDistance(&a, &b);
        EXPECT_EQ(a.km(), c.expectA) << c.durationA << "/" << c.durationB;
        EXPECT_EQ(b.km(), c.expectB) << c.durationA << "/" << c.durationB;
        EXPECT_EQ(a.conso(), 5);
        EXPECT_EQ(b.conso(), 6);
    }
}

TEST_F(Distance, ShareDistanceOfTwoEmptyActivitiesDoesNothing) {
    // Accuracy 0 keeps the empty activities from counting as too short, so the test reaches the
    // case where the summed duration is 0 and no ratio exists.
    list.setAccuracy(0);
    TActivite a('C', 0, 0, 7);
    TActivite b('C', 0, 0, 3);
    list.ShareDistance(&a, &b);
    EXPECT_EQ(a.km(), 7);
    EXPECT_EQ(b.km(), 3);
}

// Only a change to another kind than driving clears the values. Setting km directly on work is
// possible, and they survive the change back to driving.
TEST_F(Distance, SetKindDropsDistanceExceptForDriving) {
    TActivite a('C', 0, 10, 7, 3);
    list.SetKind(&a, 'C');
    EXPECT_EQ(a.km(), 7);
    list.SetKind(&a, 'T');
    EXPECT_EQ(a.kind(), 'T');
    EXPECT_EQ(a.km(), 0);
    EXPECT_EQ(a.conso(), 0);
    a.setKm(4);
    list.SetKind(&a, 'C');
    EXPECT_EQ(a.km(), 4);
}

// The provider is asked at each check, so a changed setting takes effect at once. A duration equal
// to the accuracy is long enough, and a fixed accuracy set later replaces the provider.
TEST_F(Distance, AccuracyComesFromTheProvider) {
    int accuracy = 10;
    list.setAccuracyProvider([&accuracy] { return accuracy; });
    const TActivite a('R', 0, 8);
    EXPECT_TRUE(list.IsTooShort(&a));
    accuracy = 8;
    EXPECT_FALSE(list.IsTooShort(&a));
    list.setAccuracy(9);
    EXPECT_TRUE(list.IsTooShort(&a));
}

using Merging = RecapTest;

// The next activity takes over the start and adds the duration: 110 and 2770 become 100 and 2780.
// Distance and consumption go along because driving was deleted, and the cursor moves to the
// receiver.
TEST_F(Merging, DeleteActivityGivesItsTimeToTheNext) {
    fill({{'R', 0, 100, 9, 9}, {'C', 100, 10, 4, 2}, {'R', 110, 2770, 1, 1}});
    list.setCurrent(list.at(1));
    list.DeleteActivity(list.at(1));
    EXPECT_EQ(rowsOf(list), (std::vector<Row>{{'R', 0, 100, 9, 9}, {'R', 100, 2780, 5, 3}}));
    EXPECT_EQ(list.current(), list.at(1));

    // A deleted rest adds no distance; the last element wraps into the first.
    list.DeleteActivity(list.at(1));
    EXPECT_EQ(rowsOf(list), (std::vector<Row>{{'R', 100, 2880, 9, 9}}));

    // A lone activity has no neighbour to take its time, so it stays.
    list.DeleteActivity(list.first());
    EXPECT_EQ(list.count(), 1);
}

// The previous activity grows and keeps its start, whereas DeleteActivity moves the start of the
// next one. The first goes into the last as 2770 + 110 = 2880, with its km, and the cursor moves
// there too.
TEST_F(Merging, MergeIntoPreviousKeepsThePreviousStart) {
    fill({{'C', 0, 100, 5, 1}, {'C', 100, 10, 4, 2}, {'T', 110, 2770, 1, 1}});
    list.MergeIntoPrevious(list.at(1));
    EXPECT_EQ(rowsOf(list), (std::vector<Row>{{'C', 0, 110, 9, 3}, {'T', 110, 2770, 1, 1}}));

    // The first element goes into the last.
    list.setCurrent(list.first());
    list.MergeIntoPrevious(list.first());
    EXPECT_EQ(rowsOf(list), (std::vector<Row>{{'T', 110, 2880, 10, 4}}));
    EXPECT_EQ(list.current(), list.first());

    list.MergeIntoPrevious(list.first());
    EXPECT_EQ(list.count(), 1);
}

// Driving of 10 is below 20, so the following rest becomes 100 + 60. Only then do the two rests
// touch and join as 160, which is why short pieces have to go first.
TEST_F(Merging, NormaliseAbsorbsShortActivitiesThenJoinsEqualNeighbours) {
    list.setAccuracy(20);
    fill({{'R', 0, 100}, {'C', 100, 10, 3}, {'R', 110, 50}});
    list.Normalise();
    // The driving piece's km travel into the rest and stay on the list's last element.
    EXPECT_EQ(rowsOf(list), (std::vector<Row>{{'R', 0, 160, 3}}));
}

// The availability piece grows to 10 by taking the driving time but is still below 20, so it goes
// into the rest as well.
TEST_F(Merging, NormaliseAbsorbsConsecutiveShortPieces) {
    list.setAccuracy(20);
    fill({{'R', 0, 100}, {'C', 100, 5, 2}, {'D', 105, 5}, {'R', 110, 2770}});
    list.Normalise();
    // The driving km went into the availability piece and leave with it: only driving passes km on.
    EXPECT_EQ(rowsOf(list), (std::vector<Row>{{'R', 0, 2880}}));
}

// The two rests meet at midnight, but joining them would move the start of the day.
TEST_F(Merging, NormaliseNeverJoinsTheLastToTheFirst) {
    list.setAccuracy(2);
    const std::vector<Row> day{{'R', 0, 300}, {'C', 300, 500, 40}, {'R', 800, 2080}};
    fill(day);
    list.Normalise();
    EXPECT_EQ(rowsOf(list), day);
}

// The last piece hands its time to the first, which now starts at 2870 and lasts 100 + 10.
TEST_F(Merging, NormaliseWrapsAShortLastActivityIntoTheFirst) {
    list.setAccuracy(20);
    fill({{'T', 0, 100}, {'C', 100, 2770, 50}, {'D', 2870, 10}});
    list.Normalise();
    EXPECT_EQ(rowsOf(list), (std::vector<Row>{{'T', 2870, 110}, {'C', 100, 2770, 50}}));
}

TEST_F(Merging, NormaliseJoinsRunsAndClearsDistanceOfNonDriving) {
    list.setAccuracy(2);
    fill({{'R', 0, 50, 1}, {'R', 50, 50, 2}, {'R', 100, 50, 3}, {'T', 150, 100, 4}, {'C', 250, 2630, 5}});
    list.Normalise();
    EXPECT_EQ(rowsOf(list), (std::vector<Row>{{'R', 0, 150}, {'T', 150, 100}, {'C', 250, 2630, 5}}));
}

TEST_F(Merging, NormaliseKeepsALoneShortActivity) {
    list.setAccuracy(20);
    fill({{'C', 0, 5, 2}});
    list.Normalise();
    EXPECT_EQ(rowsOf(list), (std::vector<Row>{{'C', 0, 5, 2}}));
}

// A derived list (as the overlay) changes what counts as short and how an activity goes away;
// Normalise must use the overrides.
class CountingRecap : public TRecap {
public:
    // Duration and accuracy play no part here, so an availability of 500 counts as short.
    bool IsTooShort(const TActivite* a) const override { return a->kind() == 'D'; }
    void DeleteActivity(TActivite* a) override {
        ++deletions;
        TRecap::DeleteActivity(a);
    }
    int deletions = 0;
};

TEST(RecapOverrides, NormaliseCallsTheVirtualOperations) {
    CountingRecap list;
    list.add(TActivite::create('R', 0, 100));
    list.add(TActivite::create('D', 100, 500));
    list.add(TActivite::create('T', 600, 2280));
    list.Normalise();
    EXPECT_EQ(list.deletions, 1);
    EXPECT_EQ(rowsOf(list), (std::vector<Row>{{'R', 0, 100}, {'T', 100, 2780}}));
    list.ClearAndFree();
}

using Grid = RecapTest;

// Row 1 is the first data row, so three activities need 1 + 3 rows.
TEST_F(Grid, FillGridSizesTheGridAndWritesEachRow) {
    fill({{'R', 0, 960}, {'C', 960, 240, 87, 3}, {'R', 1200, 1680}});
    TestGrid grid;
    list.FillGrid(grid, 1, 0);
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.columnCount(), 5);
    EXPECT_EQ(grid.row(2), (std::vector<std::string>{"Drive", "08:00", "02:00", "87", "3"}));
    // The grid shows "0" for the distance of a rest, where activityRow gives empty texts.
    EXPECT_EQ(grid.row(3), (std::vector<std::string>{"Rest", "10:00", "14:00", "0", "0"}));
}

// One row is kept below the header even without activities, and its old cells must be wiped from
// the first to the last column.
TEST_F(Grid, AnEmptyListLeavesOneClearedRow) {
    TestGrid grid;
    grid.setColumnCount(5);
    grid.setRowCount(4);
    grid.setCell(1, 0, "old");
    grid.setCell(1, 4, "old");
    list.FillGrid(grid, 1, 0);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.row(1), (std::vector<std::string>(5)));
}

} // namespace

/*
 * Checks the undo history of the ring, first on bare snapshots and then through a real ring. open
 * keeps the state before a gesture and close compares it with the state after, making a step only
 * if the activities differ. undo and redo take the state now shown and hand back the one to show
 * instead, so the caller has to pass the current snapshot for the way back to work.
 */
#include "view/overlay/RingHistory.h"
#include "RingFixture.h"

#include <gtest/gtest.h>

namespace {

RingSnapshot ringOf(std::vector<RingEntry> entries, int currentIndex = 0) {
    return RingSnapshot{std::move(entries), currentIndex};
}

const RingEntry kRest{'R', 0, 0, 0, {}, false};
const RingEntry kDriving{'C', 100, 40, 3, {}, false};

// Which closes become undo steps: only a change of the activities, not of the highlight or the current index.
TEST(RingHistory, AnEditIsAStepOnlyWhenTheActivitiesChange) {
    struct Case {
        const char* name;
        RingEntry after;
        int currentIndex;
        bool step;
    };
    // Each variant differs from kDriving in one field, so a failing case points at the field that
    // the comparison treats wrongly.
    RingEntry selected = kDriving;
    selected.selected = true;
    RingEntry furtherChanged = kDriving;
    furtherChanged.further[2] = 7;
    RingEntry moved = kDriving;
    moved.start = 101;
    RingEntry recoloured = kDriving;
    recoloured.kind = 'T';
    RingEntry distance = kDriving;
    distance.km = 41;
    RingEntry consumption = kDriving;
    consumption.conso = 4;
    for (const Case& c :
         {Case{"highlight", selected, 0, false}, Case{"current", kDriving, 1, false},
          Case{"further value", furtherChanged, 0, true}, Case{"start", moved, 0, true},
          Case{"kind", recoloured, 0, true}, Case{"km", distance, 0, true}, Case{"conso", consumption, 0, true}}) {
        RingHistory history;
        history.open(ringOf({kRest, kDriving}));
        EXPECT_EQ(history.close(ringOf({kRest, c.after}, c.currentIndex)), c.step) << c.name;
        EXPECT_EQ(history.canUndo(), c.step) << c.name;
        // The revision counts changes of state, so a close without a step leaves it at 0.
        EXPECT_EQ(history.revision(), c.step ? 1 : 0) << c.name;
    }
    RingHistory history;
    history.open(ringOf({kRest, kDriving}));
    EXPECT_TRUE(history.close(ringOf({kRest}))) << "an activity fewer";
}

TEST(RingHistory, NestedOpensBelongToTheFirstAndUndoRedoSwapStates) {
    RingHistory history;
    const RingSnapshot first = ringOf({kRest, kDriving}, 1);
    const RingSnapshot second = ringOf({kRest});
    history.open(first);
    history.open(second); // inside the same gesture: the state before it stays the first
    ASSERT_TRUE(history.close(second));
    // Opens are not counted: one close ended both, and a further one finds nothing to compare.
    EXPECT_FALSE(history.close(second)) << "nothing is open any more";

    const std::optional<RingSnapshot> undone = history.undo(second);
    ASSERT_TRUE(undone.has_value());
    EXPECT_TRUE(undone->sameActivities(first));
    EXPECT_EQ(undone->currentIndex, 1);
    EXPECT_FALSE(history.canUndo());
    // An undo with no step left gives nothing and does not raise the revision.
    EXPECT_FALSE(history.undo(first).has_value());

    const std::optional<RingSnapshot> redone = history.redo(first);
    ASSERT_TRUE(redone.has_value());
    EXPECT_TRUE(redone->sameActivities(second));
    EXPECT_FALSE(history.canRedo());
    // One each for the close, the undo and the redo.
    EXPECT_EQ(history.revision(), 3);

    // Undoing first leaves a redo step behind, which the next edit then has to drop.
    history.undo(second);
    history.open(first);
    EXPECT_TRUE(history.close(ringOf({kDriving})));
    EXPECT_FALSE(history.canRedo()) << "a new edit drops the redo steps";
}

// The further values ride along every copy: an undone deletion brings them back with the activity.
TEST(RingHistory, UndoKeepsTheFurtherValues) {
    RingTest r({{'R', 0, 100}, {'C', 100, 100, 40, 3, 11, 22, 33}, {'T', 200, 100}});
    r.click(150);
    r.ring->DeleteSelected();
    // The following activity takes over the gap, so T now starts at 100. R300 comes from the ring
    // itself, which fills the day after the last given activity; hence four activities after the
    // undo.
    ASSERT_EQ(r.text(), "R0 T100 R300");
    r.ring->undo();
    TRecap list;
    r.ring->copyTo(list);
    ASSERT_EQ(list.count(), 4);
    const TActivite* driving = list.at(1);
    EXPECT_EQ(driving->kind(), 'C');
    EXPECT_EQ(driving->km(), 40);
    EXPECT_EQ(driving->conso(), 3);
    EXPECT_EQ(driving->further(1), 11);
    EXPECT_EQ(driving->further(2), 22);
    EXPECT_EQ(driving->further(3), 33);
    // copyTo fills the list with activities of its own, freed here; the fixture frees those of the
    // ring.
    list.ClearAndFree();
}

} // namespace

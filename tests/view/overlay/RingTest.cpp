/*
 * Drives a ring of one day's activities through a fixture that simulates clicks, drags, keys and
 * menu choices, then checks the ring and its picture. Times and durations are half-minutes, so a
 * day is 2880 and 06:00 is 720. The text() of a ring lists kind and start, followed by km and
 * consumption where there are some: C100/12/3 is a C from 100 with 12 km and a consumption of 3.
 * Edits work on the selected activity, so a test clicks before it acts, and the fixture's host
 * answers dialogs and questions and records them. Three parameterised suites send one gesture or
 * edit per case through a common body.
 */
#include "RingFixture.h"

#include <gtest/gtest.h>

namespace {

// An empty list still gives a closed ring: a single rest of 2880 from time 0. It has no neighbour
// to take over its time, so there is nothing a deletion could leave behind.
TEST(Ring, OneActivityCoversTheDial) {
    RingTest r({});
    EXPECT_EQ(r.text(), "R0");
    EXPECT_EQ(r.ring->ring(0)->GetDuration(), 2880);
    EXPECT_TRUE(r.ring->ring(0)->contains(1234));
    // A full band: one figure all round.
    EXPECT_EQ(r.canvas.sectors, 1);
    EXPECT_FLOAT_EQ(r.canvas.lastSector.span, 2 * std::numbers::pi_v<float>);
    // Delete does nothing and asks nothing; the day start moves to the clicked time.
    r.click(500);
    r.ring->DeleteSelected();
    EXPECT_TRUE(r.host.asked.empty());
    EXPECT_EQ(r.text(), "R0");
    r.rightClick(700);
    EXPECT_EQ(r.ring->UpdatePopupMenu(), (PopupState{true, false, false, true}));
    // The lone activity takes the clicked time, 700, as its new start. With several activities the
    // start of the selected one is used instead, whatever point in it was clicked.
    r.ring->SetDayStart();
    EXPECT_EQ(r.text(), "R700");
    EXPECT_TRUE(r.pictureConsistent());
}

TEST(Ring, LoadFillsGapsWithRestAndExportGivesDurations) {
    // Two of the four activities come from the list. The hole from 200 to 300 becomes one rest,
    // and the time from 400 through midnight to 100 becomes another, which closes the ring. The
    // first activity of the list stays first and is selected.
    RingTest r({{'C', 100, 100, 12, 3}, {'T', 300, 100}});
    EXPECT_EQ(r.text(), "C100/12/3 R200 T300 R400");
    EXPECT_TRUE(r.ring->ring(0)->selected);
    TRecap out;
    r.ring->ExportTo(out);
    ASSERT_EQ(out.count(), 4);
    EXPECT_EQ(out.at(0)->duration(), 100);
    EXPECT_EQ(out.at(3)->start(), 400);
    // The last rest wraps past midnight: 2880 - 400 up to the day's end plus 100 after it makes
    // 2580.
    EXPECT_EQ(out.at(3)->duration(), 2880 - 300);
    EXPECT_EQ(out.at(0)->km(), 12);
    // The caller frees the exported activities; the ring keeps its own.
    out.ClearAndFree();
    // A list that runs round the whole day: the remainder takes the last activity's kind.
    RingTest full({{'T', 10, 1000}, {'C', 1010, 1880}});
    EXPECT_EQ(full.text(), "T10 C1010");
}

TEST(Ring, DialPositionsAndTimeOffset) {
    RingTest r({{'C', 0, 720}, {'R', 720, 2160}}, true, 0);
    int x = 0;
    int y = 0;
    // With radius 400 about the centre (472, 472), time 0 lies straight to the left at 472 - 400 =
    // 72. Time runs clockwise, a quarter turn for each 720.
    r.ring->pointOfTime(0, 400, x, y);
    EXPECT_EQ(x, 72); // 9 o'clock
    EXPECT_EQ(y, 472);
    r.ring->pointOfTime(720, 400, x, y);
    EXPECT_EQ(x, 472); // 06:00 at 12 o'clock
    EXPECT_EQ(y, 72);
    RingTest turned({{'C', 0, 720}, {'R', 720, 2160}}, true, 720);
    turned.ring->pointOfTime(0, 400, x, y);
    EXPECT_EQ(x, 472); // the offset turns every sector clockwise
    EXPECT_EQ(y, 72);
    // The way back subtracts the offset: 3 o'clock is half a turn from 9 o'clock, 1440, and 1440 -
    // 720 gives 720.
    EXPECT_EQ(turned.ring->timeAt(872, 472), 720);
}

TEST(Ring, CursorFollowsTheDialPosition) {
    struct Case {
        int p;
        OverlayCursor cursor;
    };
    // A boundary moves across its radius, so the cursor shape repeats after half a turn, 1440.
    // Each shape covers 360 positions centred on a multiple of 360: 179 still belongs to 0, 180
    // already to 360, and 2700, which is 180 before the full turn, belongs to 0 again.
    for (const Case c :
         {Case{0, OverlayCursor::SizeNS}, Case{179, OverlayCursor::SizeNS}, Case{180, OverlayCursor::SizeNESW},
          Case{720, OverlayCursor::SizeWE}, Case{900, OverlayCursor::SizeNWSE}, Case{1440, OverlayCursor::SizeNS},
          Case{1700, OverlayCursor::SizeNESW}, Case{2160, OverlayCursor::SizeWE}, Case{2500, OverlayCursor::SizeNWSE},
          Case{2700, OverlayCursor::SizeNS}}) {
        EXPECT_EQ(TCamembert::CursorForPosition(c.p, 2880), c.cursor) << c.p;
    }
    RingTest r({{'C', 0, 100}, {'T', 100, 200}, {'R', 300, 2580}});
    r.click(150);
    int x = 0;
    int y = 0;
    r.pointFor(300, x, y); // T's end boundary: a resize cursor
    r.ring->OverlayMouseMove(x, y);
    EXPECT_NE(r.host.currentCursor, OverlayCursor::Default);
    r.pointFor(200, x, y); // inside T: none
    r.ring->OverlayMouseMove(x, y);
    EXPECT_EQ(r.host.currentCursor, OverlayCursor::Default);
}

// One drag gesture: select, press on a boundary, move along the path, release.
struct DragCase {
    // Becomes part of the test's name, so it must be unique within the suite and hold only
    // letters, digits or underscores.
    const char* name;
    std::vector<Act> ring;
    int select;
    // Need not hit the boundary exactly: StartOfSelected presses at 99 for the boundary at 100.
    int grab;
    std::vector<int> path;
    // The same as the last point of the path in the cases below, because the moves shift the
    // boundary and the release only ends the gesture.
    int release;
    // Whether a drag may go on into the next activity once the neighbour has been used up.
    bool multiActivityChange;
    const char* expected;
    int beeps;
};

class Drag : public ::testing::TestWithParam<DragCase> {};

// The click comes first because a press begins a drag only on a boundary of the selected activity.
// The release ends the drag and puts the last drag position back to -1, ready for the next
// gesture.
TEST_P(Drag, MovesBoundaries) {
    const DragCase& c = GetParam();
    RingTest r(c.ring, c.multiActivityChange);
    r.click(c.select);
    r.press(c.grab);
    EXPECT_TRUE(r.ring->dragging());
    for (int t : c.path) {
        r.move(t);
    }
    r.release(c.release);
    EXPECT_FALSE(r.ring->dragging());
    EXPECT_EQ(r.text(), c.expected);
    EXPECT_EQ(r.host.beeps, c.beeps);
    EXPECT_EQ(r.ring->lastDragPosition(), -1);
    EXPECT_TRUE(r.pictureConsistent());
}

const std::vector<Act> kFour{{'C', 0, 100}, {'T', 100, 100}, {'D', 200, 100}, {'R', 300, 2580}};
// T stands on both sides of D, so squeezing D out makes two activities of the same kind meet.
const std::vector<Act> kSameKinds{{'C', 0, 100}, {'T', 100, 100}, {'D', 200, 100}, {'T', 300, 100}, {'R', 400, 2480}};

// In kFour, T runs from 100 to 200 and D from 200 to 300. Dragging T's end to 350 uses D up at
// 300: without multiActivityChange the boundary stays there (R300), with it the drag goes on into
// R (R350). Dragged back to 90, the end stops at T's own start, so T disappears and D begins at
// 100. In kSameKinds the second T joins the first once D is gone, which moves the dragged end to
// 400 before it goes on to 450.
INSTANTIATE_TEST_SUITE_P(
    Ring, Drag,
    ::testing::Values(
        DragCase{"EndOfSelected", kFour, 150, 200, {220, 250}, 250, true, "C0 T100 D250 R300", 0},
        DragCase{"StartOfSelected", kFour, 150, 99, {80, 60}, 60, true, "C0 T60 D200 R300", 0},
        DragCase{
            "ClampedAtNeighbourWithoutRestart", kFour, 150, 200, {250, 290, 302, 350}, 350, false, "C0 T100 R300", 0},
        DragCase{"ClampedBackwards", kFour, 150, 200, {150, 110, 90}, 90, false, "C0 D100 R300", 0},
        DragCase{
            "SqueezedNeighbourThenDragGoesOn", kFour, 150, 200, {250, 290, 302, 350}, 350, true, "C0 T100 R350", 0},
        DragCase{"SqueezeMergesSameKindsBeepsTwice",
                 kSameKinds,
                 150,
                 200,
                 {250, 290, 302, 450},
                 450,
                 true,
                 "C0 T100 R450",
                 2},
        DragCase{"TwoActivitiesAllRound",
                 {{'C', 0, 1000}, {'R', 1000, 1880}},
                 500,
                 1000,
                 {1500, 2000, 2500},
                 2500,
                 true,
                 "C0 R2500",
                 0}),
    [](const ::testing::TestParamInfo<DragCase>& p) { return std::string(p.param.name); });

TEST(Ring, ReleaseWithoutMovingCommitsNothing) {
    RingTest r(kFour);
    r.click(150);
    r.press(200);
    // The mouse is let go at 260 but no move was reported, so the boundary stays at 200, and
    // neither an undo step nor a change notice results.
    r.release(260);
    EXPECT_EQ(r.text(), "C0 T100 D200 R300");
    EXPECT_FALSE(r.ring->canUndo());
    EXPECT_EQ(r.host.modified, 0);
}

TEST(Ring, OnlyTheSelectedActivitysBoundariesAreGrabbed) {
    RingTest r(kFour);
    r.click(150);
    r.press(300); // D's end, not T's
    EXPECT_FALSE(r.ring->dragging());
    EXPECT_TRUE(r.ring->ring(3)->selected); // the press selected the activity under it instead
    EXPECT_EQ(r.host.name, "R");
    // 300 half-minutes are 150 minutes, hence 02:30. The end at 2880 is shown as the start of the
    // next day.
    EXPECT_EQ(r.host.start, "02:30");
    EXPECT_EQ(r.host.end, "00:00");
}

struct InsertCase {
    const char* name;
    std::vector<Act> ring;
    int select;
    // The right click gives the dialog its proposal: the span from the activity's start to this
    // time.
    int click;
    Act dialog; // what the operator confirms
    const char* expected;
};

class Insert : public ::testing::TestWithParam<InsertCase> {};

TEST_P(Insert, SplitsTheSelectedActivity) {
    const InsertCase& c = GetParam();
    RingTest r(c.ring);
    r.click(c.select);
    r.rightClick(c.click);
    // Plays the operator in the dialog: it writes the values into the proposed activity, and
    // returning true confirms them.
    r.host.edit = [&](TGActivite& a) {
        a.SetKind(c.dialog.kind);
        a.setStart(c.dialog.start);
        a.setDuration(c.dialog.duration);
        a.setKm(c.dialog.km);
        return true;
    };
    r.ring->InsertIntoSelected();
    ASSERT_EQ(r.host.dialogs.size(), 1u);
    EXPECT_EQ(r.host.dialogs[0].mode, 1);
    EXPECT_EQ(r.host.dialogs[0].kind, 0); // no kind proposed
    // Insertion leaves the part behind the new activity for later, so the ring is brought to its
    // final form before it is compared.
    r.ring->Normalise();
    EXPECT_EQ(r.text(), c.expected);
    EXPECT_EQ(r.host.modified, 1);
    EXPECT_TRUE(r.pictureConsistent());
}

const std::vector<Act> kThree{{'C', 0, 100}, {'T', 100, 200}, {'R', 300, 2580}};

// In kThree, T runs from 100 to 300. A D of 50 from 150 leaves T on both sides, 100 to 150 and 200
// to 300. A start at 101 would leave a T of one half-minute, so D moves to 100 and keeps its
// duration: 100 + 49 puts the rest of T at 149. Where the new activity touches an end of the old
// one, no part is left on that side. In the lone rest, the pieces at 0 and 700 stay separate
// although they meet at the day start.
INSTANTIATE_TEST_SUITE_P(
    Ring, Insert,
    ::testing::Values(
        InsertCase{"Inside", kThree, 150, 200, {'D', 150, 50}, "C0 T100 D150 T200 R300"},
        InsertCase{"HalfMinuteAfterStartSnaps", kThree, 150, 200, {'D', 101, 49}, "C0 D100 T149 R300"},
        InsertCase{"EndingAtTheEndTakesTheRest", kThree, 150, 200, {'D', 150, 150}, "C0 T100 D150 R300"},
        InsertCase{"AtTheDayStart", {{'T', 0, 1440}, {'C', 1440, 1440}}, 100, 200, {'D', 0, 100}, "D0 T100 C1440"},
        InsertCase{"AtTheDayEnd", {{'T', 0, 1440}, {'C', 1440, 1440}}, 2000, 2870, {'D', 2800, 80}, "T0 C1440 D2800"},
        InsertCase{"IntoALoneActivity", {}, 100, 600, {'C', 500, 200, 30}, "R0 C500/30/0 R700"}),
    [](const ::testing::TestParamInfo<InsertCase>& p) { return std::string(p.param.name); });

TEST(Ring, InsertProposesTheClickedSpanAndDeferredNormalisation) {
    RingTest r(kThree);
    r.click(150);
    r.rightClick(240);
    r.host.edit = [](TGActivite& a) {
        a.SetKind('T'); // same kind as the part after it: merged only later
        a.setStart(150);
        a.setDuration(50);
        return true;
    };
    r.ring->InsertIntoSelected();
    // From T's start at 100 to the click at 240 makes the proposed 140. The limits are T's own
    // span, since an insertion may not reach into the neighbours.
    EXPECT_EQ(r.host.dialogs[0].start, 100);
    EXPECT_EQ(r.host.dialogs[0].duration, 140);
    EXPECT_EQ(r.host.dialogs[0].lower, 100);
    EXPECT_EQ(r.host.dialogs[0].upper, 300);
    // Only the part before the new activity is normalised at once.
    EXPECT_EQ(r.text(), "C0 T100 T200 R300");
    // The new T from 150 has already joined the part before it, so the ring is C, T from 100 and T
    // from 200. The last of these is remembered as pending until the current activity changes.
    EXPECT_EQ(r.ring->pendingActivity(), r.ring->ring(2));
    r.click(1000); // another activity becomes current: the rest is normalised
    EXPECT_EQ(r.text(), "C0 T100 R300");
    EXPECT_TRUE(r.pictureConsistent());
}

TEST(Ring, ModifyMovesBothBoundariesAndTakesTheDialogsValues) {
    RingTest r(kThree);
    r.click(150);
    r.host.edit = [](TGActivite& a) {
        a.SetKind('C');
        a.setStart(60);
        a.setDuration(400);
        a.setKm(25);
        return true;
    };
    r.ring->ModifySelected();
    // Unlike an insertion, a modification may push into both neighbours, so the limits reach from
    // the start of the one before to the end of the one after.
    EXPECT_EQ(r.host.dialogs[0].lower, 0); // the predecessor's start
    EXPECT_EQ(r.host.dialogs[0].upper, 0); // the start after the successor (the ring's first)
    EXPECT_EQ(r.host.dialogs[0].duration, 200);
    // The edited span runs from 60 to 60 + 400 = 460, which takes 160 from R. The C before it ends
    // at 60, so both become one C from 0 with the 25 km entered.
    EXPECT_EQ(r.text(), "C0/25/0 R460"); // the new driving span meets the first one and absorbs it
    EXPECT_TRUE(r.pictureConsistent());

    RingTest two({{'C', 0, 1000}, {'R', 1000, 1880}});
    two.click(500);
    two.ring->ModifySelected();
    // The neighbours before and after are one and the same activity here, so limits taken from
    // them would go all the way round.
    EXPECT_EQ(two.host.dialogs[0].lower, 0); // two activities: the selected one's own span
    EXPECT_EQ(two.host.dialogs[0].upper, 1000);
}

TEST(Ring, ChangingToANonDrivingKindDropsDistance) {
    RingTest r({{'C', 0, 100, 40, 5}, {'R', 100, 2780}});
    r.click(50);
    r.host.edit = [](TGActivite& a) {
        a.SetKind('T');
        return true;
    };
    r.ring->ModifySelected();
    // The 40 km and the consumption of 5 go with the old kind, although the dialog did not touch
    // them.
    EXPECT_EQ(r.text(), "T0 R100");
}

TEST(Ring, DeleteAsksAndCarriesKmToTheSuccessor) {
    RingTest r({{'C', 0, 100, 30, 4}, {'T', 100, 100}, {'C', 200, 100, 20, 2}, {'R', 300, 2580}});
    r.click(150);
    r.host.answer = false;
    r.ring->DeleteSelected();
    // A refused question leaves the ring as it was and counts as no change, which is why modified
    // is only 1 after the second attempt. The Delete key goes through the same question.
    EXPECT_EQ(r.host.asked, std::vector<int>{207});
    EXPECT_EQ(r.text(), "C0/30/4 T100 C200/20/2 R300");
    r.host.answer = true;
    r.ring->OverlayKeyUp(TCamembert::Key::Delete);
    // The two driving parts meet and merge: the km add up, the deleted part's consumption is dropped.
    EXPECT_EQ(r.text(), "C0/50/2 R300");
    EXPECT_EQ(r.host.modified, 1);
    EXPECT_TRUE(r.pictureConsistent());
}

TEST(Ring, DayStartMakesTheSelectedActivityFirst) {
    RingTest r(kFour);
    r.click(250);
    r.rightClick(250);
    EXPECT_EQ(r.ring->UpdatePopupMenu(), (PopupState{true, true, true, true}));
    r.ring->SetDayStart();
    // Only the order turns: D keeps its start at 200, not the clicked time, and the activities
    // before it move to the end of the list.
    EXPECT_EQ(r.text(), "D200 R300 C0 T100");
    r.rightClick(250);
    EXPECT_FALSE(r.ring->UpdatePopupMenu().dayStart); // already first
}

TEST(Ring, PopupInsertNeedsRoomAndTheClickInsideTheSelection) {
    RingTest r({{'C', 0, 100}, {'T', 100, 4}, {'R', 104, 2776}});
    r.ring->SetMinDuration(2);
    r.click(102);
    r.rightClick(102);
    // An insertion must be able to leave a part of at least the minimum duration on either side,
    // so 2 + 2 = 4 is not enough and more than 4 is needed.
    EXPECT_FALSE(r.ring->UpdatePopupMenu().insert); // 4 is not more than twice 2
    r.click(50);
    r.rightClick(500);
    EXPECT_FALSE(r.ring->UpdatePopupMenu().insert); // clicked outside the selection
    r.rightClick(50);
    EXPECT_TRUE(r.ring->UpdatePopupMenu().insert);
    // The popup opens on each right click, even when insertion is disabled in it.
    EXPECT_EQ(r.host.popups, 3);
}

TEST(Ring, RaisingTheMinimumDurationAbsorbsShortActivities) {
    RingTest r({{'C', 0, 100}, {'T', 100, 4}, {'R', 104, 2776}});
    r.ring->SetMinDuration(10);
    // T lasts 4, less than the new minimum of 10. The activity after it takes over its time, so R
    // now begins at 100.
    EXPECT_EQ(r.text(), "C0 R100");
    EXPECT_TRUE(r.pictureConsistent());
}

TEST(Ring, ArrowKeysWalkRoundTheRing) {
    RingTest r(kFour);
    r.click(150);
    r.ring->OverlayKeyUp(TCamembert::Key::Right);
    EXPECT_EQ(r.ring->FirstSelected()->start(), 200);
    r.ring->OverlayKeyUp(TCamembert::Key::Right);
    r.ring->OverlayKeyUp(TCamembert::Key::Right);
    // Right from the last activity goes on to the first, and Left from the first goes back to the
    // last.
    EXPECT_EQ(r.ring->FirstSelected()->start(), 0);
    r.ring->OverlayKeyUp(TCamembert::Key::Left);
    EXPECT_EQ(r.ring->FirstSelected()->start(), 300);
    EXPECT_EQ(r.host.name, "R");
    EXPECT_TRUE(r.pictureConsistent());
}

TEST(Ring, MultiSelectionCollectsAndAppliesAKind) {
    RingTest r({{'C', 0, 100}, {'T', 100, 100}, {'C', 200, 100}, {'D', 300, 100}, {'R', 400, 2480}});
    r.ring->setMultiSelectMode(true);
    r.click(150);
    r.click(350);
    r.click(350); // the same highlighted activity again: no change
    EXPECT_EQ(r.ring->multiSelection().size(), 2u);
    EXPECT_TRUE(r.host.multiApply);
    r.rightClick(350);
    EXPECT_EQ(r.host.popups, 0); // no popup in multi-select mode
    // T and D turn into C and lie between other C activities, so the whole stretch from 0 to 400
    // ends up as one.
    r.ring->ApplyMultiKind('C');
    r.ring->setMultiSelectMode(false);
    EXPECT_EQ(r.text(), "C0 R400");
    EXPECT_TRUE(r.ring->multiSelection().empty());
    EXPECT_FALSE(r.host.multiApply);
    EXPECT_TRUE(r.pictureConsistent());
}

TEST(Ring, ClearingTheMultiSelectionRemovesEveryHighlight) {
    RingTest r(kFour);
    r.ring->setMultiSelectMode(true);
    r.click(50);
    r.click(150);
    r.click(250);
    r.ring->setMultiSelectMode(false);
    r.ring->ClearMultiSelection();
    EXPECT_EQ(r.ring->FirstSelected(), nullptr);
    EXPECT_TRUE(r.pictureConsistent());
}

// Every kind of edit, undone and redone: the ring and the picture come back each time.
struct UndoCase {
    const char* name;
    // Runs on a ring where T from 100 is already selected, and has to change text(), or the test
    // stops.
    std::function<void(RingTest&)> edit;
};

class UndoRedo : public ::testing::TestWithParam<UndoCase> {};

// Each edit must be exactly one undo step, so a single undo has to give the old text and leave
// nothing more to undo. The second round shows that redo puts the step back in a form that can be
// undone again.
TEST_P(UndoRedo, RoundTrips) {
    RingTest r(kSameKinds);
    r.click(150);
    const std::string before = r.text();
    GetParam().edit(r);
    const std::string after = r.text();
    ASSERT_NE(before, after);
    ASSERT_TRUE(r.ring->canUndo());
    for (int round = 0; round < 2; ++round) {
        r.ring->undo();
        EXPECT_EQ(r.text(), before);
        EXPECT_TRUE(r.pictureConsistent());
        EXPECT_FALSE(r.ring->canUndo());
        r.ring->redo();
        EXPECT_EQ(r.text(), after);
        EXPECT_TRUE(r.pictureConsistent());
        EXPECT_FALSE(r.ring->canRedo());
    }
}

// The merges that a drag or a change of kind causes belong to the same step as the edit itself; a
// step of their own would leave canUndo() true after the first undo.
INSTANTIATE_TEST_SUITE_P(
    Ring, UndoRedo,
    ::testing::Values(UndoCase{"Drag",
                               [](RingTest& r) {
                                   r.press(200);
                                   for (int step : {250, 290, 302, 450}) {
                                       r.move(step); // one gesture across several activities: one step
                                   }
                                   r.release(450);
                               }},
                      UndoCase{"Insert",
                               [](RingTest& r) {
                                   r.rightClick(150);
                                   r.host.edit = [](TGActivite& a) {
                                       a.SetKind('C');
                                       a.setStart(120);
                                       a.setDuration(40);
                                       return true;
                                   };
                                   r.ring->InsertIntoSelected();
                               }},
                      UndoCase{"Modify",
                               [](RingTest& r) {
                                   r.host.edit = [](TGActivite& a) {
                                       a.SetKind('R');
                                       return true;
                                   };
                                   r.ring->ModifySelected();
                               }},
                      UndoCase{"Delete", [](RingTest& r) { r.ring->DeleteSelected(); }},
                      UndoCase{"DayStart",
                               [](RingTest& r) {
                                   r.rightClick(150);
                                   r.ring->SetDayStart();
                               }},
                      UndoCase{"MultiKind",
                               [](RingTest& r) {
                                   r.ring->setMultiSelectMode(true);
                                   r.click(250);
                                   r.click(350);
                                   r.ring->ApplyMultiKind('R');
                                   r.ring->setMultiSelectMode(false);
                               }}),
    [](const ::testing::TestParamInfo<UndoCase>& p) { return std::string(p.param.name); });

TEST(Ring, ANewEditDropsTheRedoSteps) {
    RingTest r(kFour);
    r.click(150);
    r.ring->DeleteSelected();
    r.ring->undo();
    EXPECT_TRUE(r.ring->canRedo());
    // A click selects without adding an undo step, so the deletion that follows is the only one
    // left to undo.
    r.click(250);
    r.ring->DeleteSelected();
    EXPECT_FALSE(r.ring->canRedo());
    r.ring->undo();
    EXPECT_EQ(r.text(), "C0 T100 D200 R300");
}

} // namespace

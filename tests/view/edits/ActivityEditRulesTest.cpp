/*
 * Checks the rules behind the activity dialogs: which driving fields appear, how typed numbers and
 * spin steps are taken, and what an insertion does to the day's list. Times are half-minutes on a
 * dial of 2880, so spans may run over midnight and their ends wrap. In the dialogs' flow,
 * checkInsert judges a new span against the current activity and insertActivity then rebuilds the
 * list around it. The list tests write the result as text, so one comparison covers order, times
 * and distances.
 */
#include "view/edits/ActivityEditRules.h"
#include "activities/TRecap.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(DrivingFields, GroupOnlyForDrivingWithAFieldAllowed) {
    struct Case {
        int kind;
        bool kmEntry, hasConso, group;
    };
    // Kind 3 is driving. The km and conso flags pass through unchanged for the other kinds too;
    // only the group depends on the kind, and it needs at least one of the two flags.
    for (const Case c : {Case{3, true, false, true}, Case{3, false, true, true}, Case{3, false, false, false},
                         Case{2, true, true, false}, Case{0, true, true, false}}) {
        const DrivingFields f = drivingFields(c.kind, c.kmEntry, c.hasConso);
        EXPECT_EQ(f.group, c.group) << c.kind << c.kmEntry << c.hasConso;
        EXPECT_EQ(f.km, c.kmEntry);
        EXPECT_EQ(f.conso, c.hasConso);
    }
}

TEST(FieldNumber, BlanksTrimmedAndGarbageIsZero) {
    struct Case {
        const char* text;
        int value;
    };
    // Blanks are dropped at the ends only: "1 2" counts as garbage and gives 0, not 1 or 12.
    for (const Case c : {Case{"123", 123}, Case{" 45", 45}, Case{"7  ", 7}, Case{"   ", 0}, Case{"1 2", 0},
                         Case{"abc", 0}, Case{"", 0}}) {
        EXPECT_EQ(fieldNumber(c.text), c.value) << c.text;
    }
}

// start, duration, lower, upper; which spin; whether it moved; start and duration after.
struct SpinCase {
    int start, duration, lower, upper;
    bool startSpin, up, moved;
    int newStart, newDuration;
};

TEST(ModifyActivityTimes, SpinsStayInsideTheLimits) {
    // A step is 2 half-minutes, one minute. The end must stay below the upper limit, so 100 + 98
    // cannot grow to 200. In the row starting at 2870 with duration 0, stepping down would wrap
    // the duration to 2878 and the end to 2868: within 2800 to 2879 but before the start, and
    // refused as well. A lower limit above the upper one means that the allowed span crosses
    // midnight.
    for (const SpinCase c : {
             SpinCase{100, 50, 80, 200, true, true, true, 102, 50},   // start up, end 152 still below 200
             SpinCase{100, 98, 80, 200, true, true, false, 100, 98},  // the end would reach the upper limit
             SpinCase{100, 50, 80, 200, true, false, true, 98, 50},   // start down
             SpinCase{80, 50, 80, 200, true, false, false, 80, 50},   // at the lower limit
             SpinCase{100, 50, 80, 200, false, true, true, 100, 52},  // duration up
             SpinCase{100, 98, 80, 200, false, true, false, 100, 98}, // end would be 200
             SpinCase{100, 2, 80, 200, false, false, true, 100, 0},   // down to 00:00
             SpinCase{100, 0, 80, 200, false, false, false, 100, 0},  // wraps to 23:59 later: past the limit
             SpinCase{2870, 0, 2800, 2879, false, false, false, 2870, 0},
             SpinCase{2870, 20, 2800, 100, false, true, true, 2870, 22}, // over midnight
             SpinCase{2878, 10, 2800, 100, true, true, true, 0, 10},     // the start wraps round
         }) {
        ModifyActivityTimes t(c.start, c.duration, c.lower, c.upper);
        EXPECT_EQ(c.startSpin ? t.stepStart(c.up) : t.stepDuration(c.up), c.moved)
            << c.start << " " << c.duration << " " << c.startSpin << c.up;
        EXPECT_EQ(t.start(), c.newStart);
        EXPECT_EQ(t.duration(), c.newDuration);
        // The end wraps at midnight: 2870 + 22 = 2892 gives 12.
        EXPECT_EQ(t.end(), (c.newStart + c.newDuration) % 2880);
    }
}

TEST(ModifyResult, NonDrivingKindsStoreNoDistance) {
    const DrivingFields shown{true, true, true};
    const ActivityValues driving = modifyResult(3, 100, 50, shown, " 42", "x");
    EXPECT_EQ(driving.kind, 'C');
    EXPECT_EQ(driving.km, 42);
    EXPECT_EQ(driving.conso, 0);
    const ActivityValues work = modifyResult(2, 100, 50, shown, "42", "9");
    EXPECT_EQ(work.kind, 'T');
    EXPECT_EQ(work.km, 0);
    EXPECT_EQ(work.conso, 0);
    // With the first flag off, the typed "42" is dropped although the kind is driving, while the
    // consumption is still taken.
    const ActivityValues hidden = modifyResult(3, 100, 50, DrivingFields{false, true, true}, "42", "9");
    EXPECT_EQ(hidden.km, 0);
    EXPECT_EQ(hidden.conso, 9);
}

TEST(CheckInsert, RefusesWhatDoesNotLieInsideTheCurrentActivity) {
    struct Case {
        int a, b, s, d, text;
        const char* detail;
    };
    // The current activity comes first as start and duration, then the new one. Touching the end
    // is allowed: 150 + 50 and 100 + 200 both stay within 300. The details are half-minutes
    // written as hours and minutes: 90 against a start of 100 reads 00:45<00:50, and 320 against
    // an end of 300 reads 02:40>02:30. For 250 + 60 = 310 the start fits but the end does not, and
    // the text gives the new duration, 00:30.
    for (const Case c :
         {Case{100, 200, 100, 200, 0, ""}, Case{100, 200, 150, 50, 0, ""},
          Case{100, 200, 90, 50, 170, "\r\n00:45<00:50"}, Case{100, 200, 320, 10, 171, "\r\n02:40>02:30"},
          Case{100, 200, 250, 60, 172, "00:30"}, Case{2800, 160, 2850, 50, 0, ""}}) { // over midnight
        const InsertRefusal r = checkInsert(c.a, c.b, c.s, c.d, ':');
        EXPECT_EQ(r.textNumber, c.text) << c.s << " " << c.d;
        EXPECT_EQ(r.detail, c.detail);
    }
}

// Writes kind, start and duration, with the distance added only when it is not 0, so "C100+50/30"
// is driving from 100 for 50 with 30 km.
std::string listText(const TRecap& list) {
    std::ostringstream out;
    for (const TActivite* a : list) {
        out << (out.tellp() > 0 ? " " : "") << a->kind() << a->start() << "+" << a->duration();
        if (a->km() != 0) {
            out << "/" << a->km();
        }
    }
    return out.str();
}

struct InsertListCase {
    const char* name;
    int s, d;
    char kind;
    int km;
    const char* expected;
};

class InsertIntoList : public ::testing::TestWithParam<InsertListCase> {};

TEST_P(InsertIntoList, ReplacesShortensMovesOrSplits) {
    const InsertListCase& c = GetParam();
    TRecap list;
    list.add(TActivite::create('R', 0, 100));
    TActivite* current = TActivite::create('C', 100, 200, 90);
    list.add(current);
    list.add(TActivite::create('R', 300, 2580));
    list.setCurrent(current);
    insertActivity(list, current, c.s, c.d, c.kind, c.km, 0);
    EXPECT_EQ(listText(list), c.expected);
    list.ClearAndFree();
}

// In the split, 50 of the old 200 go to the new activity, and the 90 km are shared over the
// remaining 150: 90 * 50 / 150 = 30 before it and 90 * 100 / 150 = 60 after it. The cases that
// leave a single remainder keep the full 90. The case name becomes part of the test name, so it
// must hold no blanks.
INSTANTIATE_TEST_SUITE_P(
    Insert, InsertIntoList,
    ::testing::Values(InsertListCase{"SameSpanReplaces", 100, 200, 'T', 0, "R0+100 T100+200 R300+2580"},
                      InsertListCase{"SameEndShortens", 200, 100, 'T', 0, "R0+100 C100+100/90 T200+100 R300+2580"},
                      InsertListCase{"SameStartMoves", 100, 50, 'T', 0, "R0+100 T100+50 C150+150/90 R300+2580"},
                      // Driving inside driving: the new one keeps its km, the two parts share the old km.
                      InsertListCase{"InsideSplitsAndShares", 150, 50, 'C', 7,
                                     "R0+100 C100+50/30 C150+50/7 C200+100/60 R300+2580"}),
    [](const ::testing::TestParamInfo<InsertListCase>& p) { return std::string(p.param.name); });

TEST(InsertIntoList, SameStartOverMidnightKeepsAPositiveDuration) {
    TRecap list;
    TActivite* current = TActivite::create('T', 2760, 240);
    list.add(current);
    list.setCurrent(current);
    // The old activity ends at 2760 + 240 = 3000, which is 120 on the dial. Its remainder from
    // 2820 has to last 180; subtracting 2820 from the wrapped end would give -2700.
    insertActivity(list, current, 2760, 60, 'D', 0, 0);
    EXPECT_EQ(listText(list), "D2760+60 T2820+180");
    list.ClearAndFree();
}

} // namespace

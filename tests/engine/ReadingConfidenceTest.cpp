/*
 * Checks how the measures gathered during a reading turn into a confidence level, a list of
 * reasons and a list of doubtful spans. The tests that assess a reading start from flawless
 * measures, change the few values they are about and pass the result to AssessConfidence, so what
 * comes out is due to that change alone. Levels and reasons are covered by a table of cases run
 * through one parameterized test; spans and the fixed names have tests of their own. Times,
 * durations and corrections count half-minutes, 2880 to the day. No state is shared between tests,
 * as measures are built afresh in each.
 */
#include <gtest/gtest.h>

#include "engine/ReadingConfidence.h"

#include <string>
#include <vector>

namespace {

// A reading whose time reference was found at once on plenty of lines, with a good centre and no marks.
ConfidenceMeasures cleanReading() {
    ConfidenceMeasures m;
    // One byte of doubt bits per half-minute of the day: 24 h of 120 half-minutes make 2880. The
    // helper below indexes straight into it, so it must have its full size before any marks are
    // set.
    m.doubts.assign(2880, 0);
    m.timeReferenceSearched = true;
    m.timeReferenceFound = true;
    m.timeReferenceAttempt = 1;
    m.qualifyingCount = 130;
    m.centreScore = 0.9f;
    return m;
}

// Covers the half-open range from..to, touching one entry in every step. The bit is OR-ed in, so
// doubts already set on the same half-minute survive. Nothing checks the range: callers must stay
// within 0..2880.
void mark(ConfidenceMeasures& m, std::uint8_t bit, int from, int to, int step = 1) {
    for (int t = from; t < to; t += step) {
        m.doubts[static_cast<std::size_t>(t)] |= bit;
    }
}

struct LevelCase {
    std::string name;
    // A plain function pointer, so the lambdas in the table must capture nothing; each gets the
    // flawless measures to alter in place.
    void (*change)(ConfidenceMeasures&);
    ConfidenceLevel level;
    // Compared as a whole vector: the order counts, and an extra reason fails the case just as a
    // missing one does.
    std::vector<ConfidenceReason> reasons;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// LevelCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LevelCase& c, std::ostream* out) {
    *out << c.name;
}

class ConfidenceLevels : public testing::TestWithParam<LevelCase> {};

TEST_P(ConfidenceLevels, FollowTheMeasures) {
    ConfidenceMeasures m = cleanReading();
    GetParam().change(m);
    const ReadingConfidence c = AssessConfidence(m);
    // Holds for the Poor cases too: a bad reading still counts as assessed.
    EXPECT_TRUE(c.assessed);
    // The streamed name shows the level actually reached in readable form when the case fails.
    EXPECT_EQ(c.level, GetParam().level) << levelName(c.level);
    EXPECT_EQ(c.reasons, GetParam().reasons);
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and made of characters GoogleTest accepts there, without spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfidenceLevels,
    testing::Values(LevelCase{"Clean", [](ConfidenceMeasures&) {}, ConfidenceLevel::Good, {}},
                    // A few marks here and there are what every reading has.
                    LevelCase{"ScatteredMarksStayGood",
                              [](ConfidenceMeasures& m) { mark(m, doubt::kNearLimit, 0, 2880, 97); },
                              ConfidenceLevel::Good,
                              {}},
                    LevelCase{"EveryAttemptFailed",
                              [](ConfidenceMeasures& m) {
                                  m.timeReferenceFound = false;
                                  // Six is later than the attempt that counts as late below, yet
                                  // the expected list has no TimeReferenceLate: with nothing
                                  // found, how late the search ran no longer matters.
                                  m.timeReferenceAttempt = 6;
                                  m.qualifyingCount = 0;
                              },
                              ConfidenceLevel::Poor,
                              {ConfidenceReason::TimeReferenceNotFound}},
                    LevelCase{"FoundFromTheHole",
                              [](ConfidenceMeasures& m) {
                                  // The ordinary search stays marked as failed, but a reference
                                  // taken from the hole replaces the not-found reason and lifts
                                  // the level from Poor to Check.
                                  m.timeReferenceFound = false;
                                  m.timeReferenceFromHole = true;
                              },
                              ConfidenceLevel::Check,
                              {ConfidenceReason::TimeReferenceFromHole}},
                    LevelCase{"FromTheHoleConfirmedByTheMarks",
                              [](ConfidenceMeasures& m) {
                                  m.timeReferenceFound = false;
                                  m.timeReferenceFromHole = true;
                                  // Confirmation removes the reason altogether, not just the lower
                                  // level.
                                  m.timeConfirmed = true;
                              },
                              ConfidenceLevel::Good,
                              {}},
                    // The marks set the time a little off the hole's key: said, and trusted; a move near half
                    // their period may have taken the wrong period.
                    LevelCase{"FromTheHoleSetByTheMarks",
                              [](ConfidenceMeasures& m) {
                                  m.timeReferenceFound = false;
                                  m.timeReferenceFromHole = true;
                                  // A minute and a half back. The five-minute marks repeat every
                                  // 10 half-minutes, so a true error is told apart clearly only
                                  // well below 5.
                                  m.timeCorrection = -3;
                              },
                              ConfidenceLevel::Good,
                              {ConfidenceReason::TimeFromMarks}},
                    LevelCase{"FromTheHoleMovedNearHalfAPeriod",
                              [](ConfidenceMeasures& m) {
                                  m.timeReferenceFound = false;
                                  m.timeReferenceFromHole = true;
                                  // Close to the half period of 5: a move of +4 fits the marks
                                  // just as -6 does, and the two are nearly the same size. Hence
                                  // both reasons, the hole first.
                                  m.timeCorrection = 4;
                              },
                              ConfidenceLevel::Check,
                              {ConfidenceReason::TimeReferenceFromHole, ConfidenceReason::TimeFromMarks}},
                    // The hour ticks chose the marks' period: a move near half of it is trusted too.
                    LevelCase{"FromTheHoleSetByMarksAndTicks",
                              [](ConfidenceMeasures& m) {
                                  m.timeReferenceFound = false;
                                  m.timeReferenceFromHole = true;
                                  // Exactly half the period, where +5 and -5 fit the marks equally
                                  // well; the confirmed flag is what keeps this case Good.
                                  m.timeCorrection = 5;
                                  m.correctionConfirmed = true;
                              },
                              ConfidenceLevel::Good,
                              {ConfidenceReason::TimeFromMarks}},
                    // The hour ticks alone repeat every half hour: they set a clearly read key's minutes, but
                    // moving a rough key by them is a guess.
                    LevelCase{"ClearKeySetByTheTicks",
                              [](ConfidenceMeasures& m) {
                                  // Seven minutes back, more than a whole period of the
                                  // five-minute marks. It stays Good because the key itself was
                                  // found at the first attempt.
                                  m.timeCorrection = -14;
                                  m.correctionFromTicks = true;
                              },
                              ConfidenceLevel::Good,
                              {ConfidenceReason::TimeFromMarks}},
                    LevelCase{"LateKeySetByTheTicks",
                              [](ConfidenceMeasures& m) {
                                  m.timeReferenceAttempt = 4;
                                  // Half the size of the move in the clear-key case, yet Poor: the
                                  // quality of the key decides here, not the distance. A late key
                                  // without such a move is merely Check.
                                  m.timeCorrection = 7;
                                  m.correctionFromTicks = true;
                              },
                              ConfidenceLevel::Poor,
                              {ConfidenceReason::TimeReferenceLate, ConfidenceReason::TimeFromMarks}},
                    LevelCase{"HoleKeySetByTheTicks",
                              [](ConfidenceMeasures& m) {
                                  m.timeReferenceFound = false;
                                  m.timeReferenceFromHole = true;
                                  // Ten minutes back by ticks alone on a key from the hole. The
                                  // hole alone gives Check; the guessed move on top of it takes
                                  // the level down to Poor.
                                  m.timeCorrection = -20;
                                  m.correctionFromTicks = true;
                              },
                              ConfidenceLevel::Poor,
                              {ConfidenceReason::TimeReferenceFromHole, ConfidenceReason::TimeFromMarks}},
                    LevelCase{"LateAttempt",
                              [](ConfidenceMeasures& m) { m.timeReferenceAttempt = 3; },
                              ConfidenceLevel::Check,
                              {ConfidenceReason::TimeReferenceLate}},
                    LevelCase{"WeakCentre",
                              [](ConfidenceMeasures& m) { m.centreScore = 0.4f; },
                              ConfidenceLevel::Check,
                              {ConfidenceReason::WeakCentre}},
                    // The cues beside the hole: a disagreeing centre or time means hours off, whatever else.
                    LevelCase{"EdgePutsTheCentreElsewhere",
                              [](ConfidenceMeasures& m) { m.centreDisagrees = true; },
                              ConfidenceLevel::Poor,
                              {ConfidenceReason::CentreDisagrees}},
                    // Read again around the edge's centre, confirmed by both printed rings: the weak hole no
                    // longer matters.
                    LevelCase{"ReadAroundTheEdgesCentre",
                              [](ConfidenceMeasures& m) {
                                  // Lower than the 0.4 that yields WeakCentre in the case above,
                                  // so this shows that the edge's centre suppresses that reason
                                  // rather than the score passing.
                                  m.centreScore = 0.3f;
                                  m.centreFromEdge = true;
                                  m.timeConfirmed = true;
                              },
                              ConfidenceLevel::Good,
                              {ConfidenceReason::CentreFromEdge}},
                    LevelCase{"MarksPutTheTimeElsewhere",
                              [](ConfidenceMeasures& m) {
                                  m.timeDisagrees = true;
                                  // Set together with the disagreement to show that the stronger
                                  // finding absorbs it: TimeUnconfirmed must not be listed as
                                  // well.
                                  m.timeUnconfirmed = true;
                              },
                              ConfidenceLevel::Poor,
                              {ConfidenceReason::TimeDisagrees}},
                    LevelCase{"NoMarksToConfirmTheTime",
                              [](ConfidenceMeasures& m) { m.timeUnconfirmed = true; },
                              ConfidenceLevel::Check,
                              {ConfidenceReason::TimeUnconfirmed}},
                    // 2 h of driving with 25 km is a faded zig-zag; with 50 km it is a slow day.
                    LevelCase{"FewKmForLongDriving",
                              [](ConfidenceMeasures& m) {
                                  m.drivingRead = 240;
                                  // 240 half-minutes are 2 h, so this is 12.5 km/h on average. The
                                  // slow-driving case below has 25 km/h for the same time and
                                  // passes, so the limit for it lies between the two.
                                  m.kmRead = 25;
                              },
                              ConfidenceLevel::Check,
                              {ConfidenceReason::ThinDistance}},
                    // Enough km, but the zig-zag was missing over most of the driving: it faded on the scan.
                    LevelCase{"DistanceTraceMissingOverMostDriving",
                              [](ConfidenceMeasures& m) {
                                  m.drivingRead = 840;
                                  m.kmRead = 365;
                                  m.drivingSampled = 846;
                                  // 365 km in 7 h is about 52 km/h, which raises no doubt by
                                  // itself. The reason comes from the share of sampled driving
                                  // without a trace: 613 of 846, about 72 %.
                                  m.fadedDriving = 613;
                              },
                              ConfidenceLevel::Check,
                              {ConfidenceReason::ThinDistance}},
                    LevelCase{"DistanceTraceMissingHereAndThere",
                              [](ConfidenceMeasures& m) {
                                  m.drivingRead = 840;
                                  m.kmRead = 365;
                                  m.drivingSampled = 846;
                                  // 300 of 846 is about 35 %: the same drive with gaps over a
                                  // minority of it raises nothing.
                                  m.fadedDriving = 300;
                              },
                              ConfidenceLevel::Good,
                              {}},
                    LevelCase{"SlowDrivingIsNotThin",
                              [](ConfidenceMeasures& m) {
                                  m.drivingRead = 240;
                                  m.kmRead = 50;
                              },
                              ConfidenceLevel::Good,
                              {}},
                    LevelCase{"NoTraceAtAll",
                              [](ConfidenceMeasures& m) {
                                  m.oneActivity = true;
                                  // Both flags are set, but one reason is expected for them.
                                  m.noActivityTrace = true;
                              },
                              ConfidenceLevel::Poor,
                              {ConfidenceReason::OneActivity}},
                    LevelCase{"ADenseStretchIsChecked",
                              [](ConfidenceMeasures& m) { mark(m, doubt::kNearLimit, 600, 640); },
                              ConfidenceLevel::Check,
                              {ConfidenceReason::NearLimit}},
                    LevelCase{"DenseStretchesAllDayArePoor",
                              [](ConfidenceMeasures& m) {
                                  // Every second half-minute gives 150 marks here, and every third
                                  // gives 100 on the next line. Both are dense enough to count
                                  // without being contiguous, and together they stretch over 5 h,
                                  // where the single 20-minute stretch above is just Check.
                                  mark(m, doubt::kRejected, 100, 400, 2);
                                  mark(m, doubt::kRestart, 1000, 1300, 3);
                              },
                              ConfidenceLevel::Poor,
                              {ConfidenceReason::RejectedSamples, ConfidenceReason::TrackingRestarts}}),
    [](const testing::TestParamInfo<LevelCase>& param) { return param.param.name; });

// Spans are half-open, and marks close to each other join into one span across the unmarked
// half-minutes between them.
TEST(ReadingConfidence, SpansCoverTheMarkedStretchesOnly) {
    ConfidenceMeasures m = cleanReading();
    mark(m, doubt::kNearLimit, 600, 640);
    // Marks fall on 2000, 2002 and so on to 2028, so the span ends at 2029, one past the last
    // mark, and not at the 2030 passed in.
    mark(m, doubt::kRestart, 2000, 2030, 2);
    mark(m, doubt::kRejected, 1500, 1502); // too few to count
    const ReadingConfidence c = AssessConfidence(m);
    const std::vector<ConfidenceSpan> expected{{600, 640, ConfidenceReason::NearLimit},
                                               {2000, 2029, ConfidenceReason::TrackingRestarts}};
    // An exact comparison: it also proves that the two rejected samples at 1500 gave no span.
    EXPECT_EQ(c.spans, expected);
}

// Pins the level and reason names letter by letter, so renaming one fails here.
TEST(ReadingConfidence, NamesAreStable) {
    EXPECT_STREQ(levelName(ConfidenceLevel::Check), "check");
    EXPECT_STREQ(reasonName(ConfidenceReason::TimeReferenceNotFound), "time-reference-not-found");
    // The description may be reworded freely as long as it keeps this phrase, which tells the
    // reader how large the error can be.
    EXPECT_NE(describe(ConfidenceReason::TimeReferenceNotFound).find("hours off"), std::string::npos);
}

} // namespace

#include "GeneratedChartReading.h"

#include "view/edits/TimeLag.h"
#include "view/edits/TimeLagCorrection.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The truth of a chart whose tachograph clock ran `lag` half-minutes ahead: every activity sits that much
// later on the dial (split where it crosses midnight).
ChartTruth lagged(const ChartTruth& truth, int lag) {
    ChartTruth out = truth;
    out.activities.clear();
    for (const ChartActivity& a : truth.activities) {
        const int start = (a.start + lag) % 2880;
        if (start + a.duration <= 2880) {
            out.activities.push_back({a.kind, start, a.duration, a.km, a.conso});
        } else {
            const int first = 2880 - start;
            const int km = a.km * first / a.duration;
            out.activities.push_back({a.kind, start, first, km, 0});
            out.activities.push_back({a.kind, 0, a.duration - first, a.km - km, a.conso});
        }
    }
    std::sort(out.activities.begin(), out.activities.end(),
              [](const ChartActivity& x, const ChartActivity& y) { return x.start < y.start; });
    return out;
}

} // namespace

// A chart drawn an hour late on the dial (its clock ran an hour ahead) reads an hour late; a shift of -60
// minutes in the time-lag dialog moves the activities an hour earlier and the reading finds the true ones,
// while a shift the wrong way moves them further off.
TEST(TimeLagReadingTest, ShiftReadsTheTrueActivities) {
    ChartRequest request;
    request.seed = 41;
    request.rotation = 700;
    const ChartTruth truth = DayPlanner::plan(request);
    generated::Reading reading(lagged(truth, 120), generated::workFolder("timelag"));
    ASSERT_TRUE(reading.written());
    ASSERT_TRUE(reading.run());
    EngineState& state = *reading.state;
    const generated::Comparison before = generated::compare(truth, state.activityList(1));
    EXPECT_GE(reading.compare().share(), 0.99); // what the dial shows
    EXPECT_LT(before.share(), 0.9);

    ApplyTimeLag(state, reading.host, timelag::OffsetOfShift(60), true);
    EXPECT_LT(generated::compare(truth, state.activityList(1)).share(), before.share());

    ApplyTimeLag(state, reading.host, timelag::OffsetOfShift(-60), true);
    EXPECT_EQ(state.chart(1).timeOffset, 0);
    EXPECT_FALSE(state.chart(1).rotationPending);
    const generated::Comparison after = generated::compare(truth, state.activityList(1));
    EXPECT_GE(after.share(), 0.99) << after.matchingHalfMinutes;
    EXPECT_EQ(after.drivingRead, after.drivingTruth);

    // Every shift turns the disc as first read: "Annuler" (a shift of 0) brings back the first reading.
    ApplyTimeLag(state, reading.host, timelag::OffsetOfShift(0), true);
    EXPECT_GE(reading.compare().share(), 0.99);
}

// With the angle correction setting off the reading adds the time offset instead of turning the disc; the
// time-lag dialog's request still turns it (and uses the offset up).
TEST(TimeLagReadingTest, RotationRequestHonouredWithAngleCorrectionOff) {
    ChartRequest request;
    request.seed = 42;
    request.rotation = 900;
    const ChartTruth truth = DayPlanner::plan(request);
    generated::Reading reading(truth, generated::workFolder("timelag-off"));
    ASSERT_TRUE(reading.written());
    reading.state->settings.options.graphicAngCorrection = false;
    ASSERT_TRUE(reading.run());
    EngineState& state = *reading.state;
    ApplyTimeLag(state, reading.host, timelag::OffsetOfShift(-30), false);
    EXPECT_EQ(state.chart(1).timeOffset, 2820); // kept: the reading added it
    ApplyTimeLag(state, reading.host, timelag::OffsetOfShift(-30), true);
    EXPECT_EQ(state.chart(1).timeOffset, 0); // consumed by the turn
    EXPECT_FALSE(state.chart(1).rotationPending);
}

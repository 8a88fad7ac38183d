// Generated scans read by the documented rules (through ReaderProbe): the centre, the time reference, the
// activity kinds and the distance strokes must come out as the ground truth says.

#include "ReaderProbe.h"

#include "chartgen/ChartGeometry.h"
#include "chartgen/ChartRenderer.h"
#include "chartgen/DayPlanner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct ProbeCase {
    std::uint64_t seed;
    Difficulty difficulty;
    Background background;
    DayPattern pattern;
    bool conso;
    double minShare; // share of half-minutes whose kind must be read right
};

std::vector<char> truthKinds(const ChartTruth& truth) {
    std::vector<char> kinds(chartgeo::kSteps, '?');
    for (const auto& a : truth.activities) {
        for (int i = 0; i < a.duration; ++i) {
            kinds[(a.start + i) % chartgeo::kSteps] = a.kind;
        }
    }
    return kinds;
}

class ReaderProbeTest : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(ReaderProbeTest, ScanReadsBackAsItsTruth) {
    const ProbeCase& c = GetParam();
    ChartRequest request;
    request.seed = c.seed;
    request.difficulty = c.difficulty;
    request.background = c.background;
    request.pattern = c.pattern;
    request.conso = c.conso;
    const ChartTruth truth = DayPlanner::plan(request);
    const MonoBitmap scan = ChartRenderer::renderFront(truth);

    int allBlack = 0;
    const ReaderProbe::Picture picture = ReaderProbe::import(scan, &allBlack);
    EXPECT_LT(allBlack, 100000);

    // Pass 0: the hole ring finds the true centre, the slot gives the rotation (the truncating mean may
    // land one step low).
    const auto centre = ReaderProbe::holeCentre(picture, false);
    EXPECT_EQ(centre[0], truth.centreX);
    EXPECT_EQ(centre[1], truth.centreY);
    const bool white = c.background == Background::White;
    int slotLines = 0;
    const int offset = ReaderProbe::timeReference(scan, centre, !white, white ? 79 : 81, &slotLines);
    EXPECT_GE(slotLines, 61);
    EXPECT_LT(slotLines, 200);
    EXPECT_LE(std::abs(offset - truth.rotation), 1) << "slot lines " << slotLines;

    // Pass 1 on the turned snapshot: the centre stays at (512, 512) and the thin ring agrees.
    const ReaderProbe::Picture snapshot = ReaderProbe::cropAndTurn(picture, centre, 512, offset);
    const auto centre1 = ReaderProbe::holeCentre(snapshot, true);
    const auto refined = ReaderProbe::refinedCentre(snapshot, centre1);
    EXPECT_LE(std::abs(refined[0] - 512), 1);
    EXPECT_LE(std::abs(refined[1] - 512), 1);

    const ReaderProbe::Picture disc = ReaderProbe::cropAndTurn(snapshot, refined, 472, 0);
    auto kinds =
        ReaderProbe::readActivities(disc, {472, 472}, chartgeo::kActivitySampleInner, chartgeo::kActivitySampleOuter);
    // The activity list absorbs single half-minutes (shorter than the one-minute accuracy).
    for (int t = 1; t + 1 < chartgeo::kSteps; ++t) {
        if (kinds[t] != kinds[t - 1] && kinds[t] != kinds[t + 1]) {
            kinds[t] = kinds[t - 1];
        }
    }
    const auto expected = truthKinds(truth);
    int right = 0;
    for (int t = 0; t < chartgeo::kSteps; ++t) {
        right += kinds[t] == expected[t] ? 1 : 0;
    }
    if (std::getenv("PROBE_DEBUG") != nullptr) {
        for (int t = 0; t < chartgeo::kSteps; ++t) {
            if (kinds[t] != expected[t]) {
                std::printf("%d:%c/%c ", t, kinds[t], expected[t]);
            }
        }
        std::printf("\nrefined %d %d\n", refined[0], refined[1]);
    }
    EXPECT_GE(right, c.minShare * chartgeo::kSteps) << "right " << right << " of 2880, rotation " << truth.rotation;

    // Distance: one turn of the zig-zag per 5 km, each inside its drive.
    const auto edges = ReaderProbe::readDistanceEdges(disc, {472, 472}, chartgeo::kDistanceSampleInner,
                                                      chartgeo::kDistanceSampleOuter);
    const auto turns = ReaderProbe::distanceTurns(edges);
    const ChartTotals totals = totalsOf(truth);
    EXPECT_EQ(static_cast<int>(turns.size()) * chartgeo::kKmPerStroke, totals.km);
    for (int t : turns) {
        EXPECT_EQ(expected[t], 'C') << "turn at " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scans, ReaderProbeTest,
    ::testing::Values(ProbeCase{3, Difficulty::Clean, Background::Black, DayPattern::NightRestThenWork, false, 0.99},
                      ProbeCase{4, Difficulty::Clean, Background::White, DayPattern::SplitShift, true, 0.99},
                      ProbeCase{5, Difficulty::Noisy, Background::Black, DayPattern::AcrossMidnight, false, 0.985},
                      ProbeCase{6, Difficulty::Noisy, Background::White, DayPattern::NoDriving, false, 0.985},
                      ProbeCase{7, Difficulty::Hard, Background::Black, DayPattern::NightRestThenWork, true, 0.97},
                      ProbeCase{8, Difficulty::Hard, Background::Black, DayPattern::SplitShift, false, 0.97}));

} // namespace

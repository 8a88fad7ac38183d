// Generated scans read by the documented rules (through ReaderProbe): the centre, the time reference, the
// activity kinds and the distance strokes must come out as the ground truth says.

#include "ProbeExpectations.h"

#include "chartgen/ChartGeometry.h"
#include "chartgen/ChartRenderer.h"
#include "chartgen/DayPlanner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// One generated scan: the request that shapes it and the share of kinds that must read back.
struct ProbeCase {
    std::uint64_t seed;
    Difficulty difficulty;
    Background background;
    DayPattern pattern;
    bool conso;
    double minShare; // share of half-minutes whose kind must be read right
};

class ReaderProbeTest : public ::testing::TestWithParam<ProbeCase> {};

// The same planned truth is rendered and then used as the expectation, so a failure means that
// drawing and reading disagree.
TEST_P(ReaderProbeTest, ScanReadsBackAsItsTruth) {
    const ProbeCase& c = GetParam();
    ChartRequest request;
    request.seed = c.seed;
    request.difficulty = c.difficulty;
    request.background = c.background;
    request.pattern = c.pattern;
    request.conso = c.conso;
    const ChartTruth truth = DayPlanner::plan(request);
    expectReadsAsTruth(ChartRenderer::renderFront(truth), truth, c.minShare);
}

// The demanded share falls with the difficulty: of 2880 half-minutes, 28 may be wrong at 0.99, 43
// at 0.985 and 86 at 0.97.
INSTANTIATE_TEST_SUITE_P(
    Scans, ReaderProbeTest,
    ::testing::Values(ProbeCase{3, Difficulty::Clean, Background::Black, DayPattern::NightRestThenWork, false, 0.99},
                      ProbeCase{4, Difficulty::Clean, Background::White, DayPattern::SplitShift, true, 0.99},
                      ProbeCase{5, Difficulty::Noisy, Background::Black, DayPattern::AcrossMidnight, false, 0.985},
                      ProbeCase{6, Difficulty::Noisy, Background::White, DayPattern::NoDriving, false, 0.985},
                      ProbeCase{7, Difficulty::Hard, Background::Black, DayPattern::NightRestThenWork, true, 0.97},
                      ProbeCase{8, Difficulty::Hard, Background::Black, DayPattern::SplitShift, false, 0.97}),
    [](const ::testing::TestParamInfo<ProbeCase>& param) {
        // Test names must be unique within the suite. Neither the seed nor conso is part of the
        // name, so a new case has to differ in difficulty, background or pattern.
        std::string name = std::string(difficultyName(param.param.difficulty)) + "_" +
                           backgroundName(param.param.background) + "_" + patternName(param.param.pattern);
        // GoogleTest accepts only letters, digits and underscores in a parameter name, hence the
        // replaced hyphens.
        for (char& c : name) {
            c = c == '-' ? '_' : c;
        }
        return name;
    });

} // namespace

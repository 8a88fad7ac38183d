/*
 * Checks on generated scans that the engine finds the disc's centre and turn and then reads the
 * day. The parameterized test drives pass 0 by hand, step by step, because each step uses what the
 * one before left in EngineState: the loaded image, then the centre, then the time reference. The
 * other test lets Reading::run() do both passes and looks at the final state. The planned
 * ChartTruth supplies the expected values in both.
 */
#include "GeneratedChartReading.h"

#include "engine/TimeReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

struct ScanCase {
    std::uint64_t seed;
    Difficulty difficulty;
    Background background;
    int rotation;
    int centreX;
    int centreY;
};

// GoogleTest accepts only letters, digits and underscores here and needs a different name for each
// case. Turn and centre end the name, as in "_r37_722x730".
std::string caseName(const ::testing::TestParamInfo<ScanCase>& info) {
    const ScanCase& c = info.param;
    return std::string(difficultyName(c.difficulty)) + "_" + backgroundName(c.background) + "_r" +
           std::to_string(c.rotation) + "_" + std::to_string(c.centreX) + "x" + std::to_string(c.centreY);
}

ChartTruth truthFor(const ScanCase& c) {
    ChartRequest request;
    request.seed = c.seed;
    request.difficulty = c.difficulty;
    request.background = c.background;
    request.rotation = c.rotation;
    request.centreX = c.centreX;
    request.centreY = c.centreY;
    return DayPlanner::plan(request);
}

// The dial is a circle of 2880 half-minutes, so the shorter way round counts: 2879 and 1 differ by
// 2878 directly, but the distance is 2880 - 2878 = 2.
int dialDistance(int a, int b) {
    const int d = std::abs(a - b) % 2880;
    return std::min(d, 2880 - d);
}

} // namespace

class CalibrationOnGeneratedScan : public ::testing::TestWithParam<ScanCase> {};

// Pass 0 as opening the scan runs it: load and import, automatic centre search on the working image, time
// reference search on the scan file around the centre found.
TEST_P(CalibrationOnGeneratedScan, Pass0FindsCentreAndTurn) {
    const ScanCase c = GetParam();
    const ChartTruth truth = truthFor(c);
    // The seed names the work folder, so every ScanCase needs a seed no other case uses.
    generated::Reading reading(truth, generated::workFolder("calibration-" + std::to_string(c.seed)));
    ASSERT_TRUE(reading.written());
    EngineState& state = *reading.state;
    // Puts the state at the start of a first reading; this must precede loading, which already
    // works on the state.
    state.calibrationPass = 0;
    state.listStage = false;
    ASSERT_TRUE(LoadChartImage(state, reading.host));
    RecalibrateAndRead(state, reading.host, state.chart(1), CentreStep::Find);
    const PixelPoint centre = state.currentCentre(1);
    EXPECT_LE(std::abs(centre.x - truth.centreX), 2) << centre.x << "," << centre.y;
    EXPECT_LE(std::abs(centre.y - truth.centreY), 2) << centre.x << "," << centre.y;
    // Exact equality, unlike the tolerance above: the fields must show the very centre that was
    // found, not one near the truth.
    EXPECT_EQ(reading.host.fields, centre);

    // The search takes its centre from the state, so the one just found is handed over first.
    state.timeSearchCentre = centre;
    EXPECT_TRUE(TimeReferenceSearch(state, reading.host));
    // Compared around the dial, so that a turn near 2880, such as 2860, is not failed for an
    // offset just past zero.
    EXPECT_LE(dialDistance(state.timeReference.preparedOffset, truth.rotation), 3)
        << "offset " << state.timeReference.preparedOffset << " for rotation " << truth.rotation;
    EXPECT_EQ(state.timeReference.scannerProfile, c.background == Background::White ? "EPSON" : "PANASONIC");
}

INSTANTIATE_TEST_SUITE_P(Scans, CalibrationOnGeneratedScan,
                         ::testing::Values(ScanCase{11, Difficulty::Clean, Background::Black, 37, 722, 730},
                                           ScanCase{12, Difficulty::Clean, Background::Black, 1440, 716, 738},
                                           ScanCase{13, Difficulty::Clean, Background::Black, 2860, 730, 722},
                                           ScanCase{14, Difficulty::Noisy, Background::Black, 700, 727, 725},
                                           ScanCase{15, Difficulty::Noisy, Background::Black, 2000, 718, 735},
                                           ScanCase{16, Difficulty::Hard, Background::Black, 1111, 724, 731},
                                           ScanCase{17, Difficulty::Clean, Background::White, 500, 722, 730},
                                           ScanCase{18, Difficulty::Noisy, Background::White, 2400, 729, 723},
                                           ScanCase{19, Difficulty::Hard, Background::White, 1800, 717, 736}),
                         caseName);

// The whole first reading: candidates, centre and turn in pass 0, crop, rotation and disc snapshot, then
// pass 1 on the snapshot, whose centre stays near its middle, and the activity list.
TEST(FirstReadingTest, TwoPassesEndWithTheActivityListOfTheTurnedDisc) {
    // Both backgrounds use the same seed and turn, so only the background differs between the two
    // rounds. A failed ASSERT ends the test without trying the next one.
    for (const Background background : {Background::Black, Background::White}) {
        ChartRequest request;
        request.seed = 21;
        request.background = background;
        request.rotation = 1234;
        const ChartTruth truth = DayPlanner::plan(request);
        generated::Reading reading(truth, generated::workFolder("first-reading"));
        ASSERT_TRUE(reading.written());
        ASSERT_TRUE(reading.run());
        const EngineState& state = *reading.state;
        // The passes are numbered 0 and 1, so 2 means that both are done.
        EXPECT_EQ(state.calibrationPass, 2);
        EXPECT_TRUE(state.listStage);
        EXPECT_TRUE(std::filesystem::exists(state.dataDirectory / "disquetis.bmp"));
        EXPECT_EQ(state.resolution, 300);
        // The main window's fields show the pass-0 centre.
        EXPECT_LE(std::abs(reading.host.fields.x - truth.centreX), 2);
        EXPECT_LE(std::abs(reading.host.fields.y - truth.centreY), 2);
        // This centre is measured on the snapshot, not on the scan, so it is compared with 512 and
        // not with the truth's centre, which the fields above still show.
        const PixelPoint pass1 = reading.state->currentCentre(1);
        EXPECT_LE(std::abs(pass1.x - 512), 5);
        EXPECT_LE(std::abs(pass1.y - 512), 5);
        EXPECT_EQ(reading.state->chart(1).timeOffset, 0); // consumed by the rotation
        const generated::Comparison result = reading.compare();
        EXPECT_TRUE(result.read);
        // Finding the centre and turn is not enough: more than 95 % of the day must also match the
        // plan.
        EXPECT_GT(result.share(), 0.95) << backgroundName(background);
    }
}

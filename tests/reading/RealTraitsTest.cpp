#include <gtest/gtest.h>

#include "GeneratedChartReading.h"

#include "engine/EngineSettings.h"
#include "engine/ReadingConfidence.h"
#include "engine/TimeReference.h"

#include <string>

// Scans with what real discs show beside the traces: a centre hole of 84-100 px with a torn edge, printed
// minute marks, symbols beside the band, lighter or darker ink. The reading is right, or it says it may not
// be: a chart read hours off is never "good" or "check".

namespace {

struct RealCase {
    std::uint64_t seed;
    Background background;
};

void PrintTo(const RealCase& c, std::ostream* out) {
    *out << "seed " << c.seed << ", " << backgroundName(c.background) << " lid";
}

class RealTraitScans : public testing::TestWithParam<RealCase> {};

TEST_P(RealTraitScans, RightOrFlagged) {
    const RealCase c = GetParam();
    ChartRequest request;
    request.seed = c.seed;
    request.difficulty = Difficulty::Real;
    request.background = c.background;
    const ChartTruth truth = DayPlanner::plan(request);
    generated::Reading reading(truth, generated::workFolder("real-" + std::to_string(c.seed)));
    ASSERT_TRUE(reading.written());
    if (c.background == Background::White) {
        ChooseScannerProfile(reading.state->timeReference, ScannerSettings{1, 0});
    }
    const ChartReading result = reading.run();
    ASSERT_TRUE(result.listReady);
    const double share = reading.compare().share();
    if (share < 0.98) {
        EXPECT_NE(result.confidence.level, ConfidenceLevel::Good) << share;
    }
    if (share < 0.9) {
        EXPECT_EQ(result.confidence.level, ConfidenceLevel::Poor) << share;
    }
}

INSTANTIATE_TEST_SUITE_P(Scans, RealTraitScans,
                         testing::Values(RealCase{1, Background::Black}, RealCase{2, Background::Black},
                                         RealCase{3, Background::Black}, RealCase{4, Background::Black},
                                         RealCase{1, Background::White}, RealCase{2, Background::White},
                                         RealCase{3, Background::White}, RealCase{4, Background::White}));

} // namespace

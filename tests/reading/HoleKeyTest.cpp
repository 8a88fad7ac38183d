#include <gtest/gtest.h>

#include <vector>

#include "GeneratedChartReading.h"

#include "engine/HoleKey.h"
#include "engine/ReadingConfidence.h"

#include <algorithm>
#include <cstdlib>
#include <string>

// Scans whose centre hole has no keyway slot: the time reference search finds no lines on any attempt. A
// pear-shaped hole still shows the key at its narrow end; a plain round one shows nothing, and the reading
// must say so rather than read the times hours off.

namespace {

int dialDistance(int a, int b) {
    const int d = std::abs(a - b) % 2880;
    return std::min(d, 2880 - d);
}

ChartTruth truthFor(std::uint64_t seed, HoleShape hole, Background background, int rotation, Difficulty difficulty) {
    ChartRequest request;
    request.seed = seed;
    request.hole = hole;
    request.background = background;
    request.rotation = rotation;
    request.difficulty = difficulty;
    return DayPlanner::plan(request);
}

struct PearCase {
    std::uint64_t seed;
    Background background;
    int rotation;
    Difficulty difficulty;
};

void PrintTo(const PearCase& c, std::ostream* out) {
    *out << backgroundName(c.background) << " lid, turned " << c.rotation;
}

class PearHole : public testing::TestWithParam<PearCase> {};

TEST_P(PearHole, KeyFromTheNarrowEnd) {
    const PearCase c = GetParam();
    const ChartTruth truth = truthFor(c.seed, HoleShape::Pear, c.background, c.rotation, c.difficulty);
    const MonoBitmap scan = ChartRenderer::renderFront(truth);
    const HoleKey key = FindHoleKey(scan, truth.centreX, truth.centreY);
    ASSERT_TRUE(key.found);
    EXPECT_LE(dialDistance(key.line, truth.rotation), 3) << "key at " << key.line;
    EXPECT_NEAR(key.holeRadius, 92, 3);
}

TEST_P(PearHole, ReadsTheDayAndSaysHow) {
    const PearCase c = GetParam();
    const ChartTruth truth = truthFor(c.seed, HoleShape::Pear, c.background, c.rotation, c.difficulty);
    generated::Reading reading(truth, generated::workFolder("pear-" + std::to_string(c.seed)));
    ASSERT_TRUE(reading.written());
    const ChartReading result = reading.run();
    ASSERT_TRUE(result.listReady);
    EXPECT_FALSE(result.measures.timeReferenceFound);
    EXPECT_TRUE(result.measures.timeReferenceFromHole);
    EXPECT_LE(dialDistance(result.timeOffset, truth.rotation), 3) << "offset " << result.timeOffset;
    EXPECT_GE(reading.compare().share(), 0.98);
    // The printed ticks confirm the key from the hole or set its minutes; only a key they did not confirm
    // is left for the operator to check.
    const auto& reasons = result.confidence.reasons;
    const bool fromHoleShown =
        std::find(reasons.begin(), reasons.end(), ConfidenceReason::TimeReferenceFromHole) != reasons.end();
    const bool setByTheMarks = result.measures.timeFromMarks() && std::abs(result.measures.timeCorrection) <= 3;
    if (result.measures.timeConfirmed || setByTheMarks) {
        EXPECT_EQ(result.confidence.level, ConfidenceLevel::Good);
        EXPECT_FALSE(fromHoleShown);
    } else {
        EXPECT_NE(result.confidence.level, ConfidenceLevel::Good);
        EXPECT_TRUE(fromHoleShown);
    }
}

INSTANTIATE_TEST_SUITE_P(Scans, PearHole,
                         testing::Values(PearCase{41, Background::Black, 2000, Difficulty::Clean},
                                         PearCase{42, Background::White, 1500, Difficulty::Clean},
                                         PearCase{43, Background::Black, 2600, Difficulty::Noisy},
                                         PearCase{44, Background::White, 900, Difficulty::Noisy}));

// On a black lid the search's last attempt, which accepts short runs, may take the pear's flank for the
// keyway: the times are then wrong, and the reading says the reference was found late. The hour ticks move
// so rough a key by a guess: "poor".
TEST(PearHole, LateFindOnTheFlankIsFlagged) {
    const ChartTruth truth = truthFor(41, HoleShape::Pear, Background::Black, 300, Difficulty::Clean);
    generated::Reading reading(truth, generated::workFolder("pear-late"));
    ASSERT_TRUE(reading.written());
    const ChartReading result = reading.run();
    ASSERT_TRUE(result.listReady);
    ASSERT_TRUE(result.measures.timeReferenceFound);
    EXPECT_EQ(result.measures.timeReferenceAttempt, 6);
    EXPECT_FALSE(result.measures.timeReferenceFromHole);
    EXPECT_EQ(result.confidence.level, ConfidenceLevel::Poor);
    EXPECT_EQ(result.confidence.reasons,
              (std::vector{ConfidenceReason::TimeReferenceLate, ConfidenceReason::TimeFromMarks}));
}

// The time reference finds nothing and the hole shows no key: the chart reads, with the floor offset, but
// is "poor" and says why.
TEST(RoundHole, EveryAttemptFailedIsPoor) {
    const ChartTruth truth = truthFor(45, HoleShape::Round, Background::White, 700, Difficulty::Clean);
    const MonoBitmap scan = ChartRenderer::renderFront(truth);
    EXPECT_FALSE(FindHoleKey(scan, truth.centreX, truth.centreY).found);

    generated::Reading reading(truth, generated::workFolder("round-hole"));
    ASSERT_TRUE(reading.written());
    const ChartReading result = reading.run();
    ASSERT_TRUE(result.listReady);
    EXPECT_FALSE(result.measures.timeReferenceFound);
    EXPECT_FALSE(result.measures.timeReferenceFromHole);
    EXPECT_EQ(result.confidence.level, ConfidenceLevel::Poor);
    ASSERT_FALSE(result.confidence.reasons.empty());
    EXPECT_EQ(result.confidence.reasons.front(), ConfidenceReason::TimeReferenceNotFound);
}

// Where the keyway lines are found, the hole's shape is never consulted.
TEST(SlotHole, SearchFoundLeavesTheHoleAlone) {
    const ChartTruth truth = truthFor(46, HoleShape::Slot, Background::Black, 1200, Difficulty::Clean);
    generated::Reading reading(truth, generated::workFolder("slot-hole"));
    ASSERT_TRUE(reading.written());
    const ChartReading result = reading.run();
    ASSERT_TRUE(result.listReady);
    EXPECT_TRUE(result.measures.timeReferenceFound);
    EXPECT_FALSE(result.measures.timeReferenceFromHole);
    EXPECT_EQ(result.confidence.level, ConfidenceLevel::Good);
}

} // namespace

/*
 * Turns one probe reading into test assertions. The scan is read once, then the centres, the
 * rotation, the half-minute kinds and the distance turns are compared with the truth. The truth's
 * activities are first spread over one array of half-minutes, because both the share of right
 * kinds and the check of the turns index into it.
 */
#include "ProbeExpectations.h"

#include "ReaderProbe.h"

#include "chartgen/ChartGeometry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

void expectReadsAsTruth(const MonoBitmap& scan, const ChartTruth& truth, double minShare) {
    int allBlack = 0;
    const ReaderProbe::Reading reading = ReaderProbe::read(scan, truth.background == Background::White, &allBlack);
    // Below this count the import inverts the scan; the probe's own limit is 100000 inclusive.
    EXPECT_LT(allBlack, 100000);
    EXPECT_EQ(reading.centre[0], truth.centreX);
    EXPECT_EQ(reading.centre[1], truth.centreY);
    EXPECT_GE(reading.slotLines, 61);
    EXPECT_LT(reading.slotLines, 200);
    EXPECT_LE(std::abs(reading.offset - truth.rotation), 1) << "slot lines " << reading.slotLines;
    EXPECT_LE(std::abs(reading.snapshotCentre[0] - 512), 1);
    EXPECT_LE(std::abs(reading.snapshotCentre[1] - 512), 1);

    // '?' is no letter the reader returns, so a half-minute the truth leaves uncovered counts as a
    // miss. Indexes wrap at the end of the dial: start 2800 with duration 200 fills 2800..2879 and
    // 0..119.
    std::vector<char> expected(chartgeo::kSteps, '?');
    for (const auto& a : truth.activities) {
        for (int i = 0; i < a.duration; ++i) {
            expected[(a.start + i) % chartgeo::kSteps] = a.kind;
        }
    }
    int right = 0;
    for (int t = 0; t < chartgeo::kSteps; ++t) {
        right += reading.kinds[t] == expected[t] ? 1 : 0;
    }
    if (std::getenv("PROBE_DEBUG") != nullptr) {
        for (int t = 0; t < chartgeo::kSteps; ++t) {
            if (reading.kinds[t] != expected[t]) {
                std::printf("%d:%c/%c ", t, reading.kinds[t], expected[t]);
            }
        }
        std::printf("\n");
    }
    // With minShare 0.99 the bound is 2851.2, so 2852 half-minutes must match and 28 may differ.
    EXPECT_GE(right, minShare * chartgeo::kSteps) << "right " << right << " of 2880, rotation " << truth.rotation;

    EXPECT_EQ(static_cast<int>(reading.turns.size()) * chartgeo::kKmPerStroke, totalsOf(truth).km);
    for (int t : reading.turns) {
        EXPECT_EQ(expected[t], 'C') << "turn at " << t;
    }
}

// The generator itself: determinism, day plans that cover the day, and the scan geometry the reading
// relies on (file size, hole, slot, dark-byte count, rotation).

#include "ReaderProbe.h"

#include "chartgen/ChartFiles.h"
#include "chartgen/ChartGeometry.h"
#include "chartgen/ChartRenderer.h"
#include "chartgen/DayPlanner.h"
#include "chartgen/InkCanvas.h"

#include "engine/BmpCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

ChartTruth planned(std::uint64_t seed, std::optional<DayPattern> pattern = std::nullopt,
                   Background background = Background::Black, std::optional<int> rotation = std::nullopt) {
    ChartRequest request;
    request.seed = seed;
    request.pattern = pattern;
    request.background = background;
    request.rotation = rotation;
    request.centreX = 722;
    request.centreY = 730;
    return DayPlanner::plan(request);
}

TEST(ChartGen, SameSeedSameChartOtherSeedOtherChart) {
    const ChartTruth a = planned(42);
    const ChartTruth b = planned(42);
    EXPECT_EQ(truthToJson(a), truthToJson(b));
    EXPECT_EQ(encodeBmp(ChartRenderer::renderFront(a)), encodeBmp(ChartRenderer::renderFront(b)));
    EXPECT_NE(truthToJson(a), truthToJson(planned(43)));
}

TEST(ChartGen, EveryPlanCoversTheDayInWholeMinutes) {
    for (auto pattern :
         {DayPattern::NightRestThenWork, DayPattern::SplitShift, DayPattern::NoDriving, DayPattern::AcrossMidnight}) {
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            ChartRequest request;
            request.seed = seed;
            request.pattern = pattern;
            request.conso = seed % 2 == 0;
            const ChartTruth truth = DayPlanner::plan(request);
            SCOPED_TRACE(std::string(patternName(pattern)) + " seed " + std::to_string(seed));
            int at = 0;
            char previous = 0;
            for (const auto& a : truth.activities) {
                EXPECT_EQ(a.start, at);
                EXPECT_EQ(a.start % 2, 0);
                EXPECT_EQ(a.duration % 2, 0);
                EXPECT_GE(a.duration, 6);
                EXPECT_NE(std::string("RDTC").find(a.kind), std::string::npos);
                EXPECT_NE(a.kind, previous); // neighbours always differ
                if (a.kind == 'C') {
                    EXPECT_EQ(a.km % chartgeo::kKmPerStroke, 0);
                    EXPECT_LE(a.km / chartgeo::kKmPerStroke * DayPlanner::kMinStrokeSpacing, a.duration);
                    EXPECT_LE(a.conso / chartgeo::kLitresPerTooth * DayPlanner::kMinToothSpacing, a.duration);
                    EXPECT_TRUE(request.conso || a.conso == 0);
                } else {
                    EXPECT_EQ(a.km, 0);
                    EXPECT_EQ(a.conso, 0);
                }
                if (a.kind == 'C' && pattern == DayPattern::NoDriving) {
                    ADD_FAILURE() << "a drive on a day without driving";
                }
                previous = a.kind;
                at += a.duration;
            }
            EXPECT_EQ(at, chartgeo::kSteps);
            const auto& first = truth.activities.front();
            const auto& last = truth.activities.back();
            if (pattern == DayPattern::AcrossMidnight) {
                // the shift runs through 00:00: work on both sides, and no drive is cut by the chart's ends
                EXPECT_TRUE(first.kind != 'R' || last.kind != 'R');
                EXPECT_NE(first.kind, 'C');
                EXPECT_NE(last.kind, 'C');
            } else {
                EXPECT_EQ(first.kind, 'R');
                EXPECT_EQ(last.kind, 'R');
            }
            EXPECT_GE(truth.rotation, 12);
            EXPECT_LE(truth.rotation, 2868);
        }
    }
}

TEST(ChartGen, ZigZagTurnsOncePerFiveKmInsideEachDrive) {
    const ChartTruth truth = planned(7, DayPattern::SplitShift);
    std::vector<double> atStart;
    std::vector<double> atEnd;
    ChartRenderer::strokePositions(truth, atStart, atEnd);
    for (const auto& a : truth.activities) {
        const double moved = atEnd[a.start + a.duration - 1] - atStart[a.start];
        EXPECT_NEAR(moved, a.kind == 'C' ? a.km / 5.0 : 0.0, 1e-9) << a.kind << " at " << a.start;
        // Between activities the pen rests half-way, so every turn falls inside a drive.
        EXPECT_NEAR(std::fmod(atStart[a.start], 1.0), 0.5, 1e-9);
    }
    EXPECT_DOUBLE_EQ(ChartRenderer::distanceRadius(0.0), chartgeo::kDistanceLow);
    EXPECT_DOUBLE_EQ(ChartRenderer::distanceRadius(1.0), chartgeo::kDistanceHigh);
    EXPECT_DOUBLE_EQ(ChartRenderer::distanceRadius(2.5), ChartRenderer::distanceRadius(0.5));
}

struct GeometryCase {
    Background background;
    Difficulty difficulty;
};

class ScanGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(ScanGeometry, HoleSlotAndDarkBytesFitTheImport) {
    ChartRequest request;
    request.seed = 9;
    request.background = GetParam().background;
    request.difficulty = GetParam().difficulty;
    request.rotation = 0;
    request.centreX = 722;
    request.centreY = 730;
    const ChartTruth truth = DayPlanner::plan(request);
    const MonoBitmap scan = ChartRenderer::renderFront(truth);

    EXPECT_EQ(scan.width(), 1445);
    EXPECT_EQ(scan.height(), 1461);
    const auto bytes = encodeBmp(scan);
    EXPECT_GE(bytes.size(), 266241u);
    EXPECT_LE(bytes.size(), 271359u);
    EXPECT_EQ(scan.paletteColour(0), 0x000000u);
    EXPECT_EQ(scan.paletteColour(1), 0xFFFFFFu);

    int allBlack = 0;
    const auto picture = ReaderProbe::import(scan, &allBlack);
    EXPECT_LT(allBlack, 100000);

    // The ring of radius 90-91 lies on dark pixels (hole, or its shadow on a white lid) all round the true
    // centre except across the slot's mouth; the paper starts just outside radius 92.
    const bool black = GetParam().background == Background::Black;
    for (int k = 0; k < 2880; k += 7) {
        const double a = k * 2.0 * M_PI / 2880;
        const bool acrossSlot = std::abs(91 * std::sin(a)) < chartgeo::kSlotHalfWidth && std::cos(a) > 0;
        const int x = 722 + static_cast<int>(std::lround(90.5 * std::cos(a)));
        const int y = 730 - static_cast<int>(std::lround(90.5 * std::sin(a)));
        if (black || !acrossSlot) {
            EXPECT_TRUE(picture.at(x, y)) << "ring point at step " << k;
        }
        if (!acrossSlot) {
            EXPECT_FALSE(picture.at(722 + static_cast<int>(std::lround(96 * std::cos(a))),
                                    730 - static_cast<int>(std::lround(96 * std::sin(a)))))
                << "paper at step " << k;
        }
    }
    // The slot: radial lines that are lid colour from radius 80 to 160.
    int slotLines = 0;
    ReaderProbe::timeReference(scan, {722, 730}, black, black ? 81 : 79, &slotLines);
    EXPECT_GE(slotLines, 61);
    EXPECT_LE(slotLines, 199);
}

INSTANTIATE_TEST_SUITE_P(Lids, ScanGeometry,
                         ::testing::Values(GeometryCase{Background::Black, Difficulty::Clean},
                                           GeometryCase{Background::White, Difficulty::Clean},
                                           GeometryCase{Background::Black, Difficulty::Hard},
                                           GeometryCase{Background::White, Difficulty::Hard}),
                         [](const ::testing::TestParamInfo<GeometryCase>& param) {
                             return std::string(backgroundName(param.param.background)) + "_" +
                                    difficultyName(param.param.difficulty);
                         });

TEST(ChartGen, TimeReferenceFindsTheRotation) {
    // The slot's lines fall on the pixel grid a little unevenly and their mean is truncated: one step off
    // either way is what a faithful reading gets.
    for (int rotation : {12, 359, 1440, 2000, 2868}) {
        const ChartTruth truth = planned(5, DayPattern::NightRestThenWork, Background::Black, rotation);
        const MonoBitmap scan = ChartRenderer::renderFront(truth);
        const int found = ReaderProbe::timeReference(scan, {722, 730}, true, 81);
        EXPECT_LE(std::abs(found - rotation), 1) << rotation << " read as " << found;
    }
}

TEST(ChartGen, MisfitFilesAreRefusedForTheirOwnReason) {
    const ChartTruth truth = planned(3);
    const auto grey = ChartFiles::encodeGreyBmp(ChartRenderer::renderFront(truth), 520, 510);
    EXPECT_EQ(grey.size(), 266278u); // inside the accepted size range
    EXPECT_EQ(decodeBmp(grey).error, BmpError::UnsupportedDepth);

    const auto dir = std::filesystem::temp_directory_path() / "chartgen_misfits";
    std::filesystem::remove_all(dir);
    std::string error;
    ASSERT_TRUE(ChartFiles::writeWrongSizeScan(truth, dir / "SMALL.BMP", &error)) << error;
    EXPECT_LT(std::filesystem::file_size(dir / "SMALL.BMP"), 266241u);
    EXPECT_TRUE(readBmpFile(dir / "SMALL.BMP").ok());
    std::filesystem::remove_all(dir);
}

TEST(ChartGen, UnwritableFolderFailsWithAReasonAndLeavesNothing) {
    const auto dir = std::filesystem::temp_directory_path() / "chartgen_blocked";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "file") << "x"; // a file where a folder should be
    ChartTruth truth = planned(4);
    std::string error;
    EXPECT_FALSE(ChartFiles::writeChart(truth, dir / "file" / "scans", dir / "truth", "A.BMP", "", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "truth" / "A.json"));
    std::filesystem::remove_all(dir);
}

TEST(ChartGenCli, WritesPairsAndTruthAndRefusesBadArguments) {
    const std::string exe = std::string(CORVANE_BIN_DIR) + "/chartgen";
    const auto dir = std::filesystem::temp_directory_path() / "chartgen_cli";
    std::filesystem::remove_all(dir);
    const std::string run = exe + " --out " + dir.string() + " --seed 8 --count 2 --rear rear-first";
    ASSERT_EQ(std::system(run.c_str()), 0);
    for (const char* name : {"SCAN0001.BMP", "SCAN0002.BMP", "SCAN0003.BMP", "SCAN0004.BMP"}) {
        const BmpResult read = readBmpFile(dir / name);
        EXPECT_TRUE(read.ok()) << name;
    }
    // Rear first: the second file of each pair is the front, and names the truth file.
    EXPECT_TRUE(std::filesystem::exists(dir / "SCAN0002.json"));
    EXPECT_TRUE(std::filesystem::exists(dir / "SCAN0004.json"));
    EXPECT_FALSE(std::filesystem::exists(dir / "SCAN0001.json"));
    std::filesystem::remove_all(dir);

    for (const char* bad : {" --difficulty extreme", " --count 0", " --rotation 2880", " --bogus 1", " --seed"}) {
        const std::string command = exe + bad + " --out " + dir.string() + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << bad;
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
}

} // namespace

// The traits of real discs change what is printed and the hole, never the day: a "real" scan shows the day
// of its noisy twin, around a hole of its own size.
TEST(RealTraits, OwnHoleSameDay) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        ChartRequest request;
        request.seed = seed;
        request.difficulty = Difficulty::Noisy;
        const ChartTruth noisy = DayPlanner::plan(request);
        request.difficulty = Difficulty::Real;
        request.rotation = 0;
        const ChartTruth real = DayPlanner::plan(request);
        ASSERT_EQ(real.activities.size(), noisy.activities.size());
        for (std::size_t i = 0; i < real.activities.size(); ++i) {
            EXPECT_EQ(real.activities[i].start, noisy.activities[i].start);
            EXPECT_EQ(real.activities[i].kind, noisy.activities[i].kind);
        }
        const RealTraits& traits = real.traits;
        EXPECT_GE(traits.holeRadius, 84.0);
        EXPECT_LE(traits.holeRadius, 100.0);
        EXPECT_TRUE(traits.minuteMarks);

        // Away from the slot (towards 9 o'clock): lid inside the torn edge, paper beyond it.
        const auto picture = ReaderProbe::import(ChartRenderer::renderFront(real), nullptr);
        const int inside = static_cast<int>(traits.holeRadius - traits.holeRagged - 1.5);
        const int outside = static_cast<int>(traits.holeRadius + traits.holeRagged + 1.5);
        EXPECT_TRUE(picture.at(real.centreX - inside, real.centreY)) << "seed " << seed;
        EXPECT_FALSE(picture.at(real.centreX - outside, real.centreY)) << "seed " << seed;
    }
}

// A scan made from a 90 dpi image loses its thin lines (the rest line, the distance zig-zag) before its thick
// bars; a scanner that draws a little wider than high moves each point away from the centre column.
TEST(RealTraits, LowResolutionAndStretch) {
    InkCanvas canvas(400, 200);
    canvas.fillCapsule(20, 50, 380, 50, 0.6);   // a thin line, about 1.5 px wide
    canvas.fillCapsule(20, 120, 380, 120, 6.0); // a driving bar
    const auto inkAlong = [](const InkCanvas& c, int y, int halfWidth) {
        int rows = 0;
        for (int x = 40; x < 360; ++x) {
            bool any = false;
            for (int dy = -halfWidth; dy <= halfWidth; ++dy) {
                any = any || c.ink(x, y + dy);
            }
            rows += any ? 1 : 0;
        }
        return rows / 320.0;
    };
    const InkCanvas low = canvas.resampled(300, 90, 200, 0.0);
    EXPECT_LT(inkAlong(low, 50, 2), 0.5);
    EXPECT_GT(inkAlong(low, 120, 2), 0.99);

    InkCanvas dot(400, 20);
    dot.fillDisc(300.5, 10.5, 1.0);
    const InkCanvas wide = dot.resampled(300, 0, 200, 0.01);
    EXPECT_FALSE(wide.ink(300, 10));
    EXPECT_TRUE(wide.ink(301, 10));
    EXPECT_TRUE(canvas.resampled(300, 0, 200, 0.0).ink(200, 50)); // unstretched, unchanged
}

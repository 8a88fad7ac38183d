// The whole automatic reading (scan file, two calibration passes, activity list) on generated scans,
// compared with their ground truth; and scans that are not charts.
#include "GeneratedChartReading.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace {

struct Tolerance {
    Difficulty difficulty;
    double minimumShare;      // of half-minutes whose kind matches, over all the charts
    double minimumChartShare; // the same for each chart
    int kmError;              // per chart
};

void expectReadAsTruth(const Tolerance& tolerance, std::uint64_t firstSeed, int count) {
    int matching = 0;
    for (std::uint64_t seed = firstSeed; seed < firstSeed + static_cast<std::uint64_t>(count); ++seed) {
        const bool conso = seed % 2 == 1;
        const ChartTruth truth = generated::plan(seed, tolerance.difficulty, conso);
        generated::Reading reading(truth, generated::workFolder("truth"));
        ASSERT_TRUE(reading.written());
        ASSERT_TRUE(reading.run()) << "seed " << seed;
        const generated::Comparison c = reading.compare();
        SCOPED_TRACE(testing::Message() << difficultyName(tolerance.difficulty) << " seed " << seed << ": "
                                        << c.matchingHalfMinutes << "/2880 half-minutes, driving " << c.drivingRead
                                        << "/" << c.drivingTruth << ", km " << c.kmRead << "/" << c.kmTruth
                                        << ", conso " << c.consoRead << "/" << c.consoTruth);
        EXPECT_TRUE(reading.host.messages.empty());
        matching += c.matchingHalfMinutes;
        // A boundary may land a minute or so off: the strokes of neighbouring half-minutes are less than a
        // pixel apart at the activity band.
        EXPECT_GE(c.share(), tolerance.minimumChartShare);
        EXPECT_LE(std::abs(c.kmRead - c.kmTruth), tolerance.kmError);
        // Each drive loses at most a half-minute at either end.
        EXPECT_LE(std::abs(c.drivingRead - c.drivingTruth), 2 * 12);
        if (conso) {
            EXPECT_LE(std::abs(c.consoRead - c.consoTruth), 10);
        }
    }
    EXPECT_GE(matching / (2880.0 * count), tolerance.minimumShare) << difficultyName(tolerance.difficulty);
}

} // namespace

TEST(GeneratedChartsTest, CleanScansReadAsTheirGroundTruth) {
    expectReadAsTruth({Difficulty::Clean, 0.99, 0.99, 10}, 1, 10);
}

TEST(GeneratedChartsTest, NoisyAndHardScansStayCloseToTheirGroundTruth) {
    expectReadAsTruth({Difficulty::Noisy, 0.99, 0.98, 10}, 101, 4);
    expectReadAsTruth({Difficulty::Hard, 0.985, 0.975, 15}, 201, 4);
}

TEST(GeneratedChartsTest, TheFixedDistanceBandFollowsTheTravelOfTheTrace) {
    // Tachograph type 1 with the fixed distance band setting: the distance follows the trace's radial travel
    // between the fixed extremes instead of counting its turns.
    for (const std::uint64_t seed : {1u, 7u, 10u}) {
        const ChartTruth truth = generated::plan(seed, Difficulty::Clean);
        generated::Reading reading(truth, generated::workFolder("fixedband"));
        reading.state->settings.options.fixedKmBand = true;
        ASSERT_TRUE(reading.run());
        EXPECT_TRUE(reading.state->fixedRadiiMode);
        const generated::Comparison c = reading.compare();
        EXPECT_GT(c.kmTruth, 0);
        EXPECT_LE(std::abs(c.kmRead - c.kmTruth), 10) << "seed " << seed << ": " << c.kmRead << "/" << c.kmTruth;
    }
}

TEST(GeneratedChartsTest, OneEngineStateReadsChartAfterChartTheSameWay) {
    // The client keeps one engine state for the run: nothing of one chart may change the next one's reading.
    const ChartTruth first = generated::plan(7, Difficulty::Clean);
    const ChartTruth second = generated::plan(8, Difficulty::Noisy);
    generated::Reading reading(first, generated::workFolder("sequence"));
    const auto secondScan = reading.scan().parent_path() / "second.bmp";
    ASSERT_TRUE(writeBmpFile(secondScan, ChartRenderer::renderFront(second)));

    const auto snapshot = [&] {
        std::vector<std::tuple<char, int, int, int>> rows;
        for (const TActivite* a : reading.state->activityList(1)) {
            rows.emplace_back(a->kind(), a->start(), a->duration(), a->km());
        }
        return rows;
    };
    ASSERT_TRUE(reading.run());
    const auto once = snapshot();
    reading.host.file = secondScan;
    ASSERT_TRUE(reading.run());
    EXPECT_NE(snapshot(), once);
    reading.host.file = reading.scan();
    ASSERT_TRUE(reading.run());
    EXPECT_EQ(snapshot(), once);
}

TEST(GeneratedChartsTest, ScansThatAreNotChartsEndWithAResult) {
    const auto folder = generated::workFolder("notcharts");
    std::filesystem::create_directories(folder / "data");
    std::mt19937 random(5);
    MonoBitmap noise(1445, 1461, false);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            noise.setBit(x, y, (random() & 1) != 0);
        }
    }
    struct Case {
        const char* name;
        MonoBitmap bitmap;
    };
    std::vector<Case> cases;
    cases.push_back({"white page", MonoBitmap(1445, 1461, true)});
    cases.push_back({"black page", MonoBitmap(1445, 1461, false)});
    cases.push_back({"noise", std::move(noise)});
    cases.push_back({"tiny", MonoBitmap(40, 30, true)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = folder / (std::string(c.name) + ".bmp");
        ASSERT_TRUE(writeBmpFile(path, c.bitmap));
        EngineState state;
        generated::configure(state, folder / "data", false);
        HeadlessHost host;
        host.uiReady = false;
        host.file = path;
        ReadNewImage(state, host);
        // Whatever was read covers the day once.
        int covered = 0;
        for (const TActivite* a : state.activityList(1)) {
            covered += a->duration();
        }
        EXPECT_TRUE(covered == 0 || covered == 2880) << covered;
        EXPECT_EQ(host.waitDepth, 0);
    }
    // A file that is no bitmap, and one that is not there: the load fails with the operator told.
    for (const char* name : {"text.bmp", "missing.bmp"}) {
        SCOPED_TRACE(name);
        if (std::string(name) == "text.bmp") {
            std::ofstream(folder / name) << "not a bitmap";
        }
        EngineState state;
        generated::configure(state, folder / "data", false);
        HeadlessHost host;
        host.uiReady = false;
        host.file = folder / name;
        EXPECT_FALSE(ReadNewImage(state, host));
        EXPECT_TRUE(state.activityList(1).isEmpty());
    }
    std::filesystem::remove_all(folder);
}

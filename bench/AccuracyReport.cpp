// Accuracy of the reading over generated scans, per difficulty: the share of half-minutes whose kind matches
// the ground truth, the driving-time error and the distance error. Prints one table.
//
//   bench_AccuracyReport [CHARTS_PER_DIFFICULTY] [FIRST_SEED]   (defaults 30 and 1)

#include "../tests/reading/GeneratedChartReading.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Totals for one difficulty. shareMin starts at 1 and only a lower share replaces it, so a row in
// which every chart reads perfectly, or in which none is read, prints 100 % as the worst share and
// seed 0.
struct Row {
    int charts = 0;
    int failed = 0;
    double shareSum = 0;
    double shareMin = 1;
    int chartsAt99 = 0;
    long drivingErrorSum = 0; // half-minutes, absolute
    int drivingErrorMax = 0;
    long kmErrorSum = 0; // absolute
    int kmErrorMax = 0;
    int chartsKmWithin10 = 0;
    int worstSeed = 0;
};

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const int firstSeed = argc > 2 ? std::atoi(argv[2]) : 1;
    std::printf("%-7s %6s %6s %9s %9s %8s %11s %11s %9s %9s %8s\n", "scans", "charts", "failed", "kind ok", "worst",
                ">=99%", "drive err", "drive max", "km err", "km max", "km<=10");
    for (const Difficulty difficulty : {Difficulty::Clean, Difficulty::Noisy, Difficulty::Hard}) {
        Row row;
        for (int i = 0; i < count; ++i) {
            // The seeds are the same for each difficulty, so the rows differ by difficulty and not
            // by the days drawn.
            const auto seed = static_cast<std::uint64_t>(firstSeed) + static_cast<std::uint64_t>(i);
            const ChartTruth truth = generated::plan(seed, difficulty, i % 2 == 1);
            generated::Reading reading(truth, generated::workFolder(std::string("acc-") + difficultyName(difficulty)));
            ++row.charts;
            // A failed chart counts in charts and failed but adds nothing to the sums, the
            // extremes or worstSeed. run() is tried only if the scan was written.
            if (!reading.written() || !reading.run()) {
                ++row.failed;
                continue;
            }
            const generated::Comparison c = reading.compare();
            row.shareSum += c.share();
            // With equal shares the first seed is kept, because the comparison is strict.
            if (c.share() < row.shareMin) {
                row.shareMin = c.share();
                row.worstSeed = static_cast<int>(seed);
            }
            row.chartsAt99 += c.share() >= 0.99 ? 1 : 0;
            // Taken as an absolute value per chart, so that a reading that is too long cannot
            // cancel one that is too short.
            const int drivingError = std::abs(c.drivingRead - c.drivingTruth);
            row.drivingErrorSum += drivingError;
            row.drivingErrorMax = std::max(row.drivingErrorMax, drivingError);
            const int kmError = std::abs(c.kmRead - c.kmTruth);
            row.kmErrorSum += kmError;
            row.kmErrorMax = std::max(row.kmErrorMax, kmError);
            row.chartsKmWithin10 += kmError <= 10 ? 1 : 0;
        }
        // The averages are over the charts read, not those tried. The floor of 1 avoids a division
        // by zero when all of them failed.
        const int read = std::max(1, row.charts - row.failed);
        // Driving errors are summed in half-minutes and halved here for display: a sum of 6 over 2
        // charts gives 6 / 2.0 / 2 = 1.5 min.
        std::printf(
            "%-7s %6d %6d %8.2f%% %8.2f%% %4d/%-3d %8.1f min %7.1f min %6.1f km %6d km %4d/%-3d (worst seed %d)\n",
            difficultyName(difficulty), row.charts, row.failed, 100.0 * row.shareSum / read, 100.0 * row.shareMin,
            row.chartsAt99, read, row.drivingErrorSum / 2.0 / read, row.drivingErrorMax / 2.0,
            static_cast<double>(row.kmErrorSum) / read, row.kmErrorMax, row.chartsKmWithin10, read, row.worstSeed);
    }
    return 0;
}

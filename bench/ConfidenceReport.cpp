// Calibration of the reading confidence over generated scans, per difficulty and lid: how many charts the
// reader gets at least 98 % of half-minutes right, how the confidence levels fall, and whether the charts
// below 98 % are flagged ("check" or "poor"). Prints one table.
//
//   bench_ConfidenceReport [CHARTS_PER_ROW] [FIRST_SEED] [--details] [--dump FILE] [--real]   (defaults 100 and 1)
//
// --real reads scans with the traits of real discs (difficulty "real") in place of clean, noisy and hard.
//
// --details adds one line per chart: share right, level, reasons and the marks the readers left. --dump
// writes each chart's share right and its marks per half-minute (one digit each) to FILE, for tuning the
// limits.

#include "../tests/reading/GeneratedChartReading.h"

#include "engine/EngineSettings.h"
#include "engine/ReadingConfidence.h"
#include "engine/TimeReference.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Totals for one combination of difficulty, lid and hole. Each chart read falls into either at98
// or below98, so the two add up to charts - failed; at98Good and below98Flagged are subsets of
// them. levels is indexed by the numeric value of ConfidenceLevel and printed as good, check,
// poor, so the order of that enumeration matters here.
struct Row {
    int charts = 0;
    int failed = 0;
    int at98 = 0;
    int levels[3] = {0, 0, 0};
    int below98 = 0;
    int below98Flagged = 0;
    int at98Good = 0;
};

// Counts the half-minutes that carry the given mark. The marks are bits of one byte, so a
// half-minute with two marks is counted once under each.
int marksWith(const std::vector<std::uint8_t>& doubts, std::uint8_t bit) {
    return static_cast<int>(std::count_if(doubts.begin(), doubts.end(), [bit](std::uint8_t d) { return d & bit; }));
}

} // namespace

int main(int argc, char** argv) {
    std::vector<const char*> plain;
    bool details = false;
    bool realTraits = false;
    std::FILE* dump = nullptr;
    // Options may stand anywhere; what is not recognised is kept in order as a plain argument, the
    // first being the chart count and the second the seed.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--details") == 0) {
            details = true;
        } else if (std::strcmp(argv[i], "--real") == 0) {
            realTraits = true;
        } else if (std::strcmp(argv[i], "--dump") == 0 && i + 1 < argc) {
            // The increment also consumes the file name, which would otherwise be taken for the
            // chart count. If the file cannot be opened, dump stays null and the report runs
            // without it.
            dump = std::fopen(argv[++i], "w");
        } else {
            plain.push_back(argv[i]);
        }
    }
    // A count of zero, a negative one or text that is not a number becomes 1 chart per row.
    const int count = !plain.empty() ? std::max(1, std::atoi(plain[0])) : 100;
    const int firstSeed = plain.size() > 1 ? std::atoi(plain[1]) : 1;

    struct Set {
        Difficulty difficulty;
        Background background;
        HoleShape hole;
    };
    // One table row per set: 3 holes x 2 lids x 3 difficulties make 18 rows, or 6 with --real,
    // where the single difficulty replaces the inner loop.
    std::vector<Set> sets;
    for (const HoleShape hole : {HoleShape::Slot, HoleShape::Pear, HoleShape::Round}) {
        for (const Background background : {Background::Black, Background::White}) {
            if (realTraits) {
                sets.push_back({Difficulty::Real, background, hole});
                continue;
            }
            for (const Difficulty difficulty : {Difficulty::Clean, Difficulty::Noisy, Difficulty::Hard}) {
                sets.push_back({difficulty, background, hole});
            }
        }
    }
    std::vector<std::pair<std::string, Row>> rows;
    for (const Set& set : sets) {
        Row row;
        const char* holeName = set.hole == HoleShape::Slot ? "slot" : set.hole == HoleShape::Pear ? "pear" : "round";
        const std::string name =
            std::string(difficultyName(set.difficulty)) + "/" + backgroundName(set.background) + "/" + holeName;
        for (int i = 0; i < count; ++i) {
            // Each set runs through the same seeds, so a difference between two rows comes from
            // the lid, hole or difficulty requested and not from another choice of seeds.
            const auto seed = static_cast<std::uint64_t>(firstSeed) + static_cast<std::uint64_t>(i);
            ChartRequest request;
            request.seed = seed;
            request.difficulty = set.difficulty;
            request.background = set.background;
            request.hole = set.hole;
            request.conso = i % 2 == 1;
            const ChartTruth truth = DayPlanner::plan(request);
            generated::Reading reading(truth, generated::workFolder("confidence-" + std::to_string(i)));
            // This has to happen before run(), which reads with the state prepared here.
            if (set.background == Background::White) {
                // The account of a white lid starts the time reference search with its profile.
                ChooseScannerProfile(reading.state->timeReference, ScannerSettings{1, 0});
            }
            ++row.charts;
            // A scan that could not be written yields an empty reading, so the test below handles
            // it together with scans whose reading failed.
            const ChartReading result = reading.written() ? reading.run() : ChartReading{};
            if (!result || !result.listReady) {
                ++row.failed;
                continue;
            }
            const double share = reading.compare().share();
            const ReadingConfidence& confidence = result.confidence;
            // The limit is inclusive and splits the charts in two. A share of 0.985 with level
            // good adds to at98 and at98Good; a share of 0.97 with level check adds to below98 and
            // below98Flagged.
            const bool good98 = share >= 0.98;
            row.at98 += good98 ? 1 : 0;
            ++row.levels[static_cast<int>(confidence.level)];
            if (!good98) {
                ++row.below98;
                // Flagged means any level other than good, so check and poor count alike.
                row.below98Flagged += confidence.level != ConfidenceLevel::Good ? 1 : 0;
            } else {
                row.at98Good += confidence.level == ConfidenceLevel::Good ? 1 : 0;
            }
            if (dump != nullptr) {
                // One line per chart: set name, seed, share, level, then the marks without
                // separators. The set name contains no spaces, so the line can be split at them.
                std::fprintf(dump, "%s %d %.5f %s ", name.c_str(), static_cast<int>(seed), share,
                             levelName(confidence.level));
                // The mark bits of a half-minute are written as one character, so two bits worth 1
                // and 2 appear as 3. This gives a digit only while the combined value is at most
                // 9.
                for (const std::uint8_t d : result.measures.doubts) {
                    std::fputc('0' + d, dump);
                }
                std::fputc('\n', dump);
            }
            if (details) {
                const ConfidenceMeasures& m = result.measures;
                std::string reasons;
                for (const ConfidenceReason r : confidence.reasons) {
                    reasons += std::string(reasons.empty() ? "" : ",") + reasonName(r);
                }
                // R, J and N are the numbers of half-minutes marked as restart, rejected and near
                // the limit; a plus sign after the moved value means that the correction was
                // confirmed.
                std::printf("%-18s seed %4d  %6.2f%%  %-5s  ref %d/%d/%3d  centre %.3f  marks R%d J%d N%d  spans %zu  "
                            "moved %d%s  faded %d/%d  src %d  stretch %+.4f  %s\n",
                            name.c_str(), static_cast<int>(seed), 100.0 * share, levelName(confidence.level),
                            m.timeReferenceFound ? 1 : 0, m.timeReferenceAttempt, m.qualifyingCount,
                            static_cast<double>(m.centreScore), marksWith(m.doubts, doubt::kRestart),
                            marksWith(m.doubts, doubt::kRejected), marksWith(m.doubts, doubt::kNearLimit),
                            confidence.spans.size(), m.timeCorrection, m.correctionConfirmed ? "+" : "", m.fadedDriving,
                            m.drivingSampled, truth.traits.sourceDpi, truth.traits.stretchX, reasons.c_str());
            }
        }
        // Rows are kept until all sets are done, so the lines of --details come before the table
        // and do not break it up.
        rows.emplace_back(name, row);
    }
    if (dump != nullptr) {
        std::fclose(dump);
    }
    std::printf("%-18s %6s %6s %9s %6s %6s %6s %14s %14s\n", "scans", "charts", "failed", ">=98%", "good", "check",
                "poor", "<98% flagged", ">=98% good");
    for (const auto& [name, row] : rows) {
        // The floor of 1 only protects the percentage when no chart was read. The last two columns
        // have their own totals: with 100 charts, 2 failed and 95 at 98 % or better, the share is
        // 95 / 98 = 96.9 %, while the flagged column is out of the other 3.
        const int read = std::max(1, row.charts - row.failed);
        std::printf("%-18s %6d %6d %8.1f%% %6d %6d %6d %8d/%-5d %8d/%-5d\n", name.c_str(), row.charts, row.failed,
                    100.0 * row.at98 / read, row.levels[0], row.levels[1], row.levels[2], row.below98Flagged,
                    row.below98, row.at98Good, row.at98);
    }
    return 0;
}

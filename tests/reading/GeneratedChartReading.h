#pragma once

// Reads generated chart scans with the engine exactly as opening an image in the client does (scan file,
// two calibration passes, activity list) and compares the result with the scan's ground truth. Shared by
// the reading tests and the benchmarks.

#include "chartgen/ChartGeometry.h"
#include "chartgen/ChartRenderer.h"
#include "chartgen/ChartTruth.h"
#include "chartgen/DayPlanner.h"

#include "activities/TActivite.h"
#include "activities/TRecap.h"
#include "engine/BmpCodec.h"
#include "engine/ChartPipeline.h"
#include "engine/EngineState.h"
#include "engine/HeadlessHost.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace generated {

// The settings that go with generated scans: 300 dpi, angle correction on, accuracy one minute, and
// tachograph type 1 with the generator's band radii and thresholds.
inline void configure(EngineState& state, const std::filesystem::path& dataDirectory, bool hasConso) {
    using namespace chartgeo;
    state.dataDirectory = dataDirectory;
    state.resolution = kDpi;
    state.settings.options.graphicAngCorrection = true;
    state.settings.options.noiseThreshold = static_cast<int>(std::nearbyint(kDpi * 0.015));
    state.settings.options.accuracy = 1;
    TachographType& type = state.settings.tachographs[0];
    type = {1,
            "Generated",
            kActivitySampleOuter,
            kActivitySampleInner,
            kDistanceSampleOuter,
            kDistanceSampleInner,
            kConsoSampleOuter,
            kConsoSampleInner,
            kConsoThreshold,
            kDrivingThreshold,
            kWorkThreshold,
            kAvailabilityThreshold};
    TDisque& chart = state.chart(1);
    chart.tachographType = 1;
    chart.accuracy = 2;
    chart.hasConso = hasConso;
    chart.consoMode = false; // 5-litre strokes
}

// How well one reading matches its truth.
struct Comparison {
    bool read = false;           // an activity list came out
    int matchingHalfMinutes = 0; // of 2880
    int drivingTruth = 0;
    int drivingRead = 0;
    int kmTruth = 0;
    int kmRead = 0;
    int consoTruth = 0;
    int consoRead = 0;

    double share() const { return matchingHalfMinutes / 2880.0; }
};

inline Comparison compare(const ChartTruth& truth, const TRecap& activities) {
    Comparison c;
    std::array<char, 2880> expected{};
    expected.fill('?');
    for (const ChartActivity& a : truth.activities) {
        for (int t = a.start; t < a.start + a.duration; ++t) {
            expected[static_cast<std::size_t>(t % 2880)] = a.kind;
        }
        if (a.kind == 'C') {
            c.drivingTruth += a.duration;
        }
        c.kmTruth += a.km;
        c.consoTruth += a.conso;
    }
    std::array<char, 2880> read{};
    read.fill('?');
    for (const TActivite* a : activities) {
        for (int t = a->start(); t < a->start() + a->duration(); ++t) {
            read[static_cast<std::size_t>(((t % 2880) + 2880) % 2880)] = a->kind();
        }
        if (a->isDriving()) {
            c.drivingRead += a->duration();
            c.kmRead += a->km();
            c.consoRead += a->conso();
        }
    }
    c.read = !activities.isEmpty();
    for (std::size_t t = 0; t < expected.size(); ++t) {
        c.matchingHalfMinutes += expected[t] == read[t] ? 1 : 0;
    }
    return c;
}

// The shift, in half-minutes within half a day either way, that brings the reading closest to the truth: how far
// off the time reference put the day (0 where it is right or where the reading is no better shifted).
inline int bestShift(const ChartTruth& truth, const TRecap& activities) {
    constexpr int kDay = 2880;
    std::array<char, kDay> expected{};
    expected.fill('?');
    for (const ChartActivity& a : truth.activities) {
        for (int t = a.start; t < a.start + a.duration; ++t) {
            expected[static_cast<std::size_t>(t % kDay)] = a.kind;
        }
    }
    std::array<char, kDay> read{};
    read.fill('?');
    for (const TActivite* a : activities) {
        for (int t = a->start(); t < a->start() + a->duration(); ++t) {
            read[static_cast<std::size_t>(((t % kDay) + kDay) % kDay)] = a->kind();
        }
    }
    int best = 0;
    int bestMatches = -1;
    for (int shift = -kDay / 2; shift < kDay / 2; ++shift) {
        int matches = 0;
        for (int t = 0; t < kDay; ++t) {
            matches += expected[static_cast<std::size_t>(t)] ==
                               read[static_cast<std::size_t>(((t + shift) % kDay + kDay) % kDay)]
                           ? 1
                           : 0;
        }
        if (matches > bestMatches || (matches == bestMatches && std::abs(shift) < std::abs(best))) {
            best = shift;
            bestMatches = matches;
        }
    }
    return best;
}

// One generated scan written to a work folder, and an engine set up to read it.
class Reading {
public:
    Reading(const ChartTruth& truth, const std::filesystem::path& folder) : m_truth(truth), m_folder(folder) {
        std::filesystem::create_directories(folder / "data");
        m_scan = folder / "scan.bmp";
        m_written = writeBmpFile(m_scan, ChartRenderer::renderFront(truth));
        configure(*state, folder / "data", truth.hasConso);
        host.file = m_scan;
        host.uiReady = false;
    }
    ~Reading() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

    bool written() const { return m_written; }
    const std::filesystem::path& scan() const { return m_scan; }

    // Opens the scan as the client does; what the reading found (false when the load failed).
    ChartReading run() { return ReadNewImage(*state, host); }
    Comparison compare() { return generated::compare(m_truth, state->activityList(1)); }
    int shift() { return generated::bestShift(m_truth, state->activityList(1)); }

    std::unique_ptr<EngineState> state = std::make_unique<EngineState>();
    HeadlessHost host;

private:
    ChartTruth m_truth;
    std::filesystem::path m_folder;
    std::filesystem::path m_scan;
    bool m_written = false;
};

inline ChartTruth plan(std::uint64_t seed, Difficulty difficulty, bool conso = false) {
    ChartRequest request;
    request.seed = seed;
    request.difficulty = difficulty;
    request.conso = conso;
    return DayPlanner::plan(request);
}

inline std::filesystem::path workFolder(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("corvane-reading-" + name + "-" + std::to_string(::getpid()));
}

} // namespace generated

// Reads generated chart scans end to end, as opening an image in the client does: the scan file, the two
// calibration passes and the activity list, with one engine state for the whole run. Prints the median time
// per chart (wall clock, and the reading thread's processor time, which a busy machine disturbs less) and the
// charts read per second.
//
//   bench_ReadScans [--benchmark_repetitions=N]   (5 repetitions of 48 charts by default)

#include "BenchTiming.h"

#include "../tests/reading/GeneratedChartReading.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kCharts = 16;

struct ScanSet {
    std::filesystem::path folder = generated::workFolder("bench");
    std::vector<std::filesystem::path> scans;

    ScanSet() {
        std::filesystem::create_directories(folder / "data");
        for (int i = 0; i < kCharts; ++i) {
            const ChartTruth truth = generated::plan(1000 + static_cast<std::uint64_t>(i), Difficulty::Clean);
            const auto path = folder / ("SCAN" + std::to_string(i) + ".BMP");
            if (!writeBmpFile(path, ChartRenderer::renderFront(truth))) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                std::exit(1);
            }
            scans.push_back(path);
        }
    }
    ~ScanSet() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

ScanSet& scanSet() {
    static ScanSet set;
    return set;
}

void readGeneratedScans(benchmark::State& bench) {
    const ScanSet& set = scanSet();
    EngineState state;
    generated::configure(state, set.folder / "data", false);
    HeadlessHost host;
    host.uiReady = false;
    std::size_t next = 0;
    int failed = 0;
    std::vector<double> wallMs;
    std::vector<double> cpuMs;
    for (auto _ : bench) {
        host.file = set.scans[next];
        next = (next + 1) % set.scans.size();
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = timing::threadSeconds();
        const ChartReading reading = ReadNewImage(state, host);
        if (!reading || reading.activities->isEmpty()) {
            ++failed;
        }
        cpuMs.push_back((timing::threadSeconds() - cpuStart) * 1000.0);
        wallMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count());
    }
    bench.counters["median_ms"] = timing::median(wallMs);
    bench.counters["median_cpu_ms"] = timing::median(cpuMs);
    bench.counters["charts_per_second"] =
        benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
    if (failed > 0) {
        bench.SkipWithError("a scan was not read");
    }
}

BENCHMARK(readGeneratedScans)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(48)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();

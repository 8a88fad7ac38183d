// Reads generated chart scans end to end, as opening an image in the client does: the scan file, the two
// calibration passes and the activity list, with one engine state for the whole run. Prints the median time
// per chart and the charts read per second.
//
//   bench_ReadScans [--benchmark_repetitions=N]   (5 repetitions by default)

#include "../tests/reading/GeneratedChartReading.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kCharts = 16;

struct ScanSet {
    std::filesystem::path folder = generated::workFolder("bench");
    std::vector<std::filesystem::path> scans;

    ScanSet() {
        std::filesystem::create_directories(folder / "data");
        for (int i = 0; i < kCharts; ++i) {
            const ChartTruth truth = generated::plan(static_cast<std::uint64_t>(1000 + i), Difficulty::Clean);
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
    for (auto _ : bench) {
        host.file = set.scans[next];
        next = (next + 1) % set.scans.size();
        if (!ReadNewImage(state, host) || state.activityList(1).isEmpty()) {
            ++failed;
        }
    }
    bench.counters["charts_per_second"] =
        benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
    if (failed > 0) {
        bench.SkipWithError("a scan was not read");
    }
}

BENCHMARK(readGeneratedScans)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();

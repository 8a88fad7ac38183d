// Reads a batch of 100 generated clean scans as chartread does (its reader, the demo installation's settings,
// one scan after another in one process), and prints the median time per scan: wall clock, and the reading
// thread's processor time, which a busy machine disturbs less. The start-up (settings, language, accounts) is
// outside the measured part; the allocator is set up as chartread sets it up.
//
//   bench_ChartRead [--benchmark_repetitions=N]   (3 repetitions of the batch by default)

#include "BenchTiming.h"

#include "chartgen/ChartRenderer.h"
#include "chartgen/ChartTruth.h"
#include "chartgen/DayPlanner.h"
#include "chartread/ChartBatch.h"
#include "chartread/ChartReader.h"
#include "engine/BmpCodec.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kScans = 100;

// The demo installation's application data, with its folder paths pointing at the copy, and the scans.
struct Batch {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("corvane-bench-chartread-" + std::to_string(::getpid()));
    std::filesystem::path appData = folder / "appdata";
    std::vector<std::string> scans;

    Batch() {
        namespace fs = std::filesystem;
        fs::create_directories(folder);
        fs::copy(fs::path(CORVANE_SOURCE_DIR) / "data/demo/appdata", appData, fs::copy_options::recursive);
        for (const auto& entry : fs::recursive_directory_iterator(appData)) {
            if (entry.is_regular_file()) {
                replaceDemoDir(entry.path());
            }
        }
        for (int i = 0; i < kScans; ++i) {
            ChartRequest request;
            request.seed = 3000 + static_cast<std::uint64_t>(i);
            request.difficulty = Difficulty::Clean;
            const auto path = folder / ("SCAN" + std::to_string(i) + ".BMP");
            if (!writeBmpFile(path, ChartRenderer::renderFront(DayPlanner::plan(request)))) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                std::exit(1);
            }
            scans.push_back(path.string());
        }
    }
    ~Batch() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void replaceDemoDir(const std::filesystem::path& file) const {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string content = text.str();
        const std::string marker = "@DEMO_DIR@";
        bool changed = false;
        for (std::size_t at = content.find(marker); at != std::string::npos; at = content.find(marker, at)) {
            content.replace(at, marker.size(), folder.string());
            changed = true;
        }
        if (changed) {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        }
    }
};

Batch& batch() {
    static Batch b;
    return b;
}

void readBatch(benchmark::State& bench) {
    const Batch& scans = batch();
    ChartReadOptions options;
    options.appDataDir = scans.appData.string();
    options.account = 1;
    options.json = true;
    ChartReader reader;
    std::string error;
    if (reader.setUp(options, CORVANE_BIN_DIR, error) != ChartReader::SetUp::Ready) {
        bench.SkipWithError(error.c_str());
        return;
    }
    std::size_t next = 0;
    int failed = 0;
    std::vector<double> wallMs;
    std::vector<double> cpuMs;
    for (auto _ : bench) {
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = timing::threadSeconds();
        const ScanReport report = reader.read(scans.scans[next]);
        const std::string json = report.toJson();
        cpuMs.push_back((timing::threadSeconds() - cpuStart) * 1000.0);
        wallMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count());
        benchmark::DoNotOptimize(json.data());
        failed += report.ok ? 0 : 1;
        next = (next + 1) % scans.scans.size();
    }
    bench.counters["median_ms"] = timing::median(wallMs);
    bench.counters["median_cpu_ms"] = timing::median(cpuMs);
    bench.counters["scans_per_second"] =
        benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
    if (failed > 0) {
        bench.SkipWithError("a scan was not read");
    }
}

BENCHMARK(readBatch)->Unit(benchmark::kMillisecond)->Iterations(kScans)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    // As chartread sets up its allocator.
    ChartBatch::keepBuffersBetweenScans();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

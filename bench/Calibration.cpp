// The calibration steps of a first reading on a generated scan: the automatic centre search on the working
// image (pass 0: two candidate searches of 1089 positions x 480 reads, then the refinement), one candidate
// search alone, and the time reference search (with and without reading the scan file).
//
//   bench_Calibration --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "../tests/reading/GeneratedChartReading.h"

#include "engine/CentreSearch.h"
#include "engine/FullCirclePattern.h"
#include "engine/MemImageOps.h"
#include "engine/TimeReference.h"
#include "engine/UnitsCounter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>

namespace {

// The members are initialised in the order they are declared, so truth must stay above bitmap,
// which is rendered from it. The constructor then fills working from bitmap.
struct Scan {
    ChartTruth truth = generated::plan(4242, Difficulty::Noisy);
    MonoBitmap bitmap = ChartRenderer::renderFront(truth);
    TMemImage working;

    // The import must come first, since the width is derived from the row size it leaves in
    // counters: a rowSize of 184 gives 184 * 8 = 1472 pixels.
    Scan() {
        ImportCounters counters;
        ImportBitmap(working, bitmap, true, counters);
        SetImageWidth(working, static_cast<std::uint16_t>(counters.rowSize * 8));
    }
};

// Built at the first call and shared by the benchmarks here. They call it before their timing
// loop, so planning and rendering the scan are not measured.
const Scan& scan() {
    static const Scan s;
    return s;
}

void findCentrePass0(benchmark::State& bench) {
    const Scan& s = scan();
    CentreCandidates candidates;
    PixelPoint found{};
    for (auto _ : bench) {
        // A new context per iteration puts the start position back to (736, 730); otherwise each
        // search would begin at the centre the last one found.
        CentreSearchContext context{s.working, 0, 300, {736, 730}, {736, 730}, candidates};
        FindCentre(context);
        found = context.current;
        benchmark::DoNotOptimize(found);
    }
    // Checks the last iteration against the centre the scan was drawn with: 2 pixels off on either
    // axis still passes, 3 does not.
    if (std::abs(found.x - s.truth.centreX) > 2 || std::abs(found.y - s.truth.centreY) > 2) {
        bench.SkipWithError("centre not found");
    }
}
BENCHMARK(findCentrePass0)->Unit(benchmark::kMillisecond);

// The pattern is made and bound to the image once, ahead of the loop, so the time is that of
// CandidateSearch alone.
void candidateSearch(benchmark::State& bench) {
    const Scan& s = scan();
    FullCirclePattern pattern;
    makeFindCentrePattern(pattern);
    pattern.bindImage(s.working);
    CentreCandidates candidates;
    candidates.number = 1;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(CandidateSearch(pattern, candidates, 0.55f));
    }
}
BENCHMARK(candidateSearch)->Unit(benchmark::kMillisecond);

// Works on a picture already in memory and takes the centre from the ground truth, so neither file
// access nor an error of the centre search affects the result.
void FindTimeReference(benchmark::State& bench) {
    const Scan& s = scan();
    MonoBitmap picture = ChartRenderer::renderFront(s.truth);
    // Both buffers must hold as many entries as the count of 2880 handed to the reader, which gets
    // them as bare pointers.
    std::array<std::int16_t, 2880> thickness{};
    std::array<std::int16_t, 2880> edge{};
    TimeReferenceState state;
    ReadingGeometry geometry;
    geometry.cx = static_cast<std::uint32_t>(s.truth.centreX);
    geometry.cy = static_cast<std::uint32_t>(s.truth.centreY);
    geometry.outerRadius = 692;
    geometry.innerRadius = 674;
    for (auto _ : bench) {
        // The reader is new for each iteration, while the buffers and state carry over from one to
        // the next.
        UnitsCounter reader(thickness.data(), GraphCounter::Thresholds{}, 2880, edge.data());
        reader.FindTimeReference(picture, geometry, state, false);
        benchmark::DoNotOptimize(state.result);
    }
    if (!state.found) {
        bench.SkipWithError("time reference not found");
    }
}
BENCHMARK(FindTimeReference)->Unit(benchmark::kMillisecond);

// As the calibration loop runs it: the scan file read and decoded, then the search.
void timeReferenceSearchFromFile(benchmark::State& bench) {
    const Scan& s = scan();
    const std::filesystem::path folder = generated::workFolder("bench-time-reference");
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "SCAN.BMP";
    // The file has to be on disk before the loop, because each search loads it again through
    // lastLoadedFile.
    if (!writeBmpFile(file, s.bitmap)) {
        bench.SkipWithError("cannot write the scan");
        return;
    }
    EngineState state;
    HeadlessHost host;
    state.lastLoadedFile = file;
    state.timeSearchCentre = {s.truth.centreX, s.truth.centreY};
    bool found = false;
    for (auto _ : bench) {
        // Put back before each search, so that every iteration starts from the same pass although
        // the engine state is kept.
        state.calibrationPass = 0;
        found = TimeReferenceSearch(state, host);
        benchmark::DoNotOptimize(found);
    }
    // The error_code overload reports a failed clean-up without throwing, so a leftover folder
    // does not end the benchmark.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (!found) {
        bench.SkipWithError("time reference not found");
    }
}
BENCHMARK(timeReferenceSearchFromFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

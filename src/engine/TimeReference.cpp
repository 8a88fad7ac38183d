#include "engine/TimeReference.h"

#include "engine/BmpCodec.h"
#include "engine/EngineHost.h"
#include "engine/EngineState.h"
#include "engine/UnitsCounter.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

constexpr int kSteps = 2880;
// The row size the search picture is taken to have (2496 pixels): kept in the engine state.
constexpr std::int32_t kSearchRowSize = 312;

} // namespace

int MeanAngle(const std::int32_t* angles, std::int32_t& count, bool lastTry, bool& manyAngles) {
    const int limit = lastTry ? 300 : 200;
    const int n = count;
    if (n >= limit) {
        if (n < 300) {
            manyAngles = true;
        }
        return 0;
    }
    if (n <= 0) {
        return 0;
    }
    std::vector<std::int32_t> a(angles, angles + n);
    const auto [lo, hi] = std::minmax_element(a.begin(), a.end());
    bool wraps = *lo < 1000 && *hi > 2000;
    if (wraps) {
        int nearZero = 0;
        int mid = 0;
        for (const std::int32_t v : a) {
            nearZero += (v < 30 || v > 2770) ? 1 : 0;
            mid += (v > 200 && v < 2400) ? 1 : 0;
        }
        if (mid > 5 && nearZero < mid) {
            wraps = false;
        }
    }
    long long sum = 0;
    for (std::int32_t& v : a) {
        if (wraps && v < 1000) {
            v += kSteps;
        }
        sum += v;
    }
    const long long mean = sum / n;
    long long keptSum = 0;
    int kept = 0;
    for (const std::int32_t v : a) {
        if (std::llabs(v - mean) <= 100) {
            keptSum += v;
            ++kept;
        }
    }
    count = kept;
    if (kept < 1) {
        return 0;
    }
    const int result = static_cast<int>((keptSum / kept) % kSteps);
    return result == 0 ? 1 : result;
}

void ChooseScannerProfile(TimeReferenceState& state, const ScannerSettings& scanner) {
    if (scanner.colourBack != 0) {
        state.scannerProfile = "EPSON";
        state.runMarker = 79;
    } else {
        state.scannerProfile = "PANASONIC";
        state.runMarker = 81;
    }
    if (scanner.pixelsCentre != 0) {
        state.runMarker = scanner.pixelsCentre;
    }
}

bool TimeReferenceSearch(EngineState& state, EngineHost& host) {
    TimeReferenceState& search = state.timeReference;
    const std::filesystem::path file = state.lastLoadedFile;
    std::error_code error;
    const std::uintmax_t fileSize = file.empty() ? 0 : std::filesystem::file_size(file, error);

    state.resolution = 300;
    state.imported.rowSize = kSearchRowSize;
    state.imported.rowCount = error ? 0 : static_cast<std::int32_t>(fileSize / kSearchRowSize);
    search.preparedOffset = 0;
    if (state.calibrationPass != 0 || !host.imagePresent()) {
        return false;
    }

    // The scan as the scanner wrote it, palette and all: the search reads its colours, not the import.
    BmpResult loaded = readBmpFile(file);
    search.lists.clear();
    if (!loaded.ok()) {
        // Nothing to search: the disc is read as it lies.
        search.found = false;
        search.result = 0;
        return false;
    }
    std::array<std::int16_t, kSteps> thickness{};
    std::array<std::int16_t, kSteps> edge{};
    UnitsCounter reader(thickness.data(), GraphCounter::Thresholds{0, 0, 0, 0}, kSteps, edge.data());
    ReadingGeometry geometry;
    geometry.cx = static_cast<std::uint32_t>(state.timeSearchCentre.x);
    geometry.cy = static_cast<std::uint32_t>(state.timeSearchCentre.y);
    geometry.scaleX = 0.0f;
    geometry.scaleY = 0.0f;
    geometry.outerRadius = 692;
    geometry.innerRadius = 674;
    geometry.timeOffset = 0;
    reader.FindTimeReference(loaded.bitmap, geometry, search, state.candidates.lastTry);
    search.preparedOffset = search.result;
    return search.found;
}

/*
 * Finds the dial line that serves as time reference and stores it as an offset in the time
 * reference state. ChooseScannerProfile sets the background profile and run marker the search
 * starts from. TimeReferenceSearch runs the reader over the last loaded picture, and
 * TimeReferenceFromHole takes the line from the centre hole instead. Both use the picture held in
 * memory when there is one and read the file otherwise.
 */
#include "engine/TimeReference.h"

#include "activities/HalfMinutes.h"
#include "engine/BmpCodec.h"
#include "engine/EngineHost.h"
#include "engine/EngineState.h"
#include "engine/HoleKey.h"
#include "engine/UnitsCounter.h"
#include "engine/WorkFiles.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

constexpr int kSteps = kHalfMinutesPerDay;
// The row size the search picture is taken to have (2496 pixels): kept in the engine state.
constexpr std::int32_t kSearchRowSize = 312;

} // namespace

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
    // A file held in memory counts with the size its file has or would have.
    const MonoBitmap* held = file.empty() ? nullptr : state.heldFiles.find(file);
    const std::uintmax_t fileSize = file.empty()      ? 0
                                    : held != nullptr ? HeldWorkFiles::fileSize(*held)
                                                      : std::filesystem::file_size(file, error);

    state.resolution = 300;
    state.imported.rowSize = kSearchRowSize;
    // A failed size query gives 0 rows; otherwise the division keeps whole rows only, so 624,100
    // bytes give 2000.
    state.imported.rowCount = error ? 0 : static_cast<std::int32_t>(fileSize / kSearchRowSize);
    // Reset ahead of the early returns, so a call that does not search leaves no offset from an
    // earlier one.
    search.preparedOffset = 0;
    search.fromHole = false;
    if (state.calibrationPass != 0 || !host.imagePresent()) {
        return false;
    }

    // The scan as the scanner wrote it, palette and all: the search reads its colours, not the import.
    BmpResult loaded;
    if (held == nullptr) {
        loaded = readBmpFile(file);
    }
    search.lists.clear();
    if (held == nullptr && !loaded.ok()) {
        // Nothing to search: the disc is read as it lies.
        search.found = false;
        search.result = 0;
        return false;
    }
    // Full-day buffers, because FindTimeReference gives up at once with fewer than 2880 steps;
    // their contents are dropped on return.
    std::array<std::int16_t, kSteps> thickness{};
    std::array<std::int16_t, kSteps> edge{};
    UnitsCounter reader(thickness.data(), GraphCounter::Thresholds{0, 0, 0, 0}, kSteps, edge.data());
    reader.setDialLines(&state.dialLines);
    ReadingGeometry geometry;
    geometry.cx = static_cast<std::uint32_t>(state.timeSearchCentre.x);
    geometry.cy = static_cast<std::uint32_t>(state.timeSearchCentre.y);
    geometry.scaleX = 0.0f;
    geometry.scaleY = 0.0f;
    geometry.outerRadius = 692;
    geometry.innerRadius = 674;
    geometry.timeOffset = 0;
    reader.FindTimeReference(held != nullptr ? *held : loaded.bitmap, geometry, search, state.candidates.lastTry);
    // Copied whether or not a reference was found: the ring step raises the result to at least 10,
    // so a search without a qualifying list leaves 10 here and only the return value tells.
    search.preparedOffset = search.result;
    return search.found;
}

bool TimeReferenceFromHole(EngineState& state, EngineHost& host) {
    TimeReferenceState& search = state.timeReference;
    if (state.calibrationPass != 0 || !host.imagePresent() || state.lastLoadedFile.empty()) {
        return false;
    }
    const MonoBitmap* held = state.heldFiles.find(state.lastLoadedFile);
    BmpResult loaded;
    if (held == nullptr) {
        loaded = readBmpFile(state.lastLoadedFile);
        if (!loaded.ok()) {
            return false;
        }
    }
    CentreCandidates& candidates = state.candidates;
    // Candidate 1 counts as present only when its x is above 0; otherwise the time-search centre
    // is used, and the candidate number and the host's centre fields stay as they are.
    const PixelPoint centre = candidates.points[0].x > 0 ? candidates.points[0] : state.timeSearchCentre;
    const HoleKey key = FindHoleKey(held != nullptr ? *held : loaded.bitmap, centre.x, centre.y);
    if (!key.found) {
        return false;
    }
    state.currentCentre(1) = centre;
    state.timeSearchCentre = centre;
    if (candidates.points[0].x > 0) {
        candidates.number = 1;
        host.setCentreFields(centre, 1);
    }
    search.result = key.line;
    search.preparedOffset = key.line;
    // The found flag keeps what the search left; this one marks where the line came from.
    search.fromHole = true;
    return true;
}

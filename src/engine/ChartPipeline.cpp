#include "engine/ChartPipeline.h"

#include "activities/DayTotals.h"
#include "activities/HalfMinutes.h"
#include "activities/ProgramTitle.h"
#include "activities/TRecap.h"
#include "engine/AtomicFile.h"
#include "engine/BmpCodec.h"
#include "engine/CentreSearch.h"
#include "engine/ChartReaders.h"
#include "engine/EngineHost.h"
#include "engine/EngineState.h"
#include "engine/MemImageOps.h"
#include "engine/ReadingCrossCheck.h"
#include "engine/TimeReference.h"
#include "engine/WorkFiles.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr int kTextCannotWrite = 247;
constexpr std::int32_t kDarkScanZeroBytesPass0 = 100000;
constexpr std::int32_t kDarkScanZeroBytesPass1 = 80000;
constexpr int kDialSteps = 2880;

// Calls the main window's read state update when a step ends, also when it fails.
class ReadStateAtEnd {
public:
    explicit ReadStateAtEnd(EngineHost& host) : m_host(host) {}
    ~ReadStateAtEnd() { m_host.readStateUpdate(); }
    ReadStateAtEnd(const ReadStateAtEnd&) = delete;
    ReadStateAtEnd& operator=(const ReadStateAtEnd&) = delete;

private:
    EngineHost& m_host;
};

// Frees the working image when a step ends, also when it fails.
class WorkingImageScope {
public:
    explicit WorkingImageScope(EngineState& state) : m_state(state) {}
    ~WorkingImageScope() { m_state.workingImage = TMemImage(); }
    WorkingImageScope(const WorkingImageScope&) = delete;
    WorkingImageScope& operator=(const WorkingImageScope&) = delete;

private:
    EngineState& m_state;
};

std::filesystem::path workFile(const EngineState& state, const char* name) {
    return state.dataDirectory / name;
}

// Shows a message and keeps it with the reading.
void tell(EngineState& state, EngineHost& host, const EngineMessage& message) {
    state.reading.messages.push_back(message);
    host.showMessage(message);
}

void showPlainLabel(EngineState& state, EngineHost& host, EngineLabel label, const std::string& detail = {}) {
    EngineMessage message;
    message.box = EngineMessage::Box::Plain;
    message.label = label;
    message.text = host.labelText(label);
    if (!detail.empty()) {
        message.text += kCrLf + detail;
    }
    tell(state, host, message);
}

// Language text 247, the advice to verify the parameters with the settings directory and, for the
// temporary image file, the statement that the software cannot be used.
void showCannotWrite(EngineState& state, EngineHost& host, bool temporaryImage) {
    EngineMessage message;
    message.box = EngineMessage::Box::Error;
    message.textNumber = kTextCannotWrite;
    message.text = host.translatedText(kTextCannotWrite) + kCrLf + host.labelText(EngineLabel::PleaseVerifyParameters) +
                   " " + state.dataDirectory.string();
    if (temporaryImage) {
        message.title = kProgramTitle;
        message.text += kCrLf + host.labelText(EngineLabel::SoftwareCannotBeUsed);
    } else {
        message.title = host.labelText(EngineLabel::SoftwareCannotBeUsed);
    }
    tell(state, host, message);
}

void writeDiscSnapshot(EngineState& state, EngineHost& host, const TDisque& chart) {
    if (!state.workFilesOnDisk) {
        state.heldFiles.discSnapshotFile = workFile(state, kDiscSnapshotFile);
        state.heldFiles.discSnapshot = copyBitmap(chart.discBitmap);
    } else if (!writeFileAtomically(workFile(state, kDiscSnapshotFile), encodeBmp(chart.discBitmap), state.fileSystem(),
                                    nullptr, ExistingFile::Replace, Durability::WorkFile)) {
        showCannotWrite(state, host, false);
    }
}

// Keeps the working image as the temporary image. Held in memory, the bytes move there: the working image is freed
// right after every call.
bool writeTemporaryImage(EngineState& state) {
    if (!state.workFilesOnDisk) {
        state.heldFiles.scanImage = state.workingImage.takeBytes();
        state.heldFiles.hasScanImage = true;
        state.heldFiles.scanImageOf = state.lastLoadedFile;
        state.heldFiles.scanImageInverted = state.invertOnImport;
        return true;
    }
    return writeFileAtomically(workFile(state, kScanImageFile), state.workingImage.bytes(), state.fileSystem(), nullptr,
                               ExistingFile::Replace, Durability::WorkFile);
}

// Lends the held temporary image to the working image for a step and takes it back at its end, also when the
// step fails: the step only reads it.
class LentScanImage {
public:
    explicit LentScanImage(EngineState& state) : m_state(state) {
        m_state.workingImage = TMemImage();
        m_state.workingImage.assign(std::move(m_state.heldFiles.scanImage));
    }
    ~LentScanImage() {
        m_state.heldFiles.scanImage = m_state.workingImage.takeBytes();
        m_state.workingImage = TMemImage();
    }
    LentScanImage(const LentScanImage&) = delete;
    LentScanImage& operator=(const LentScanImage&) = delete;

private:
    EngineState& m_state;
};

bool readTemporaryImage(const EngineState& state, std::vector<std::uint8_t>& bytes, std::string& error) {
    if (!state.workFilesOnDisk) {
        if (!state.heldFiles.hasScanImage) {
            error = "file not found: " + workFile(state, kScanImageFile).string();
            return false;
        }
        bytes = state.heldFiles.scanImage;
        return true;
    }
    return readWholeFile(workFile(state, kScanImageFile), kBmpMaxFileBytes, bytes, &error);
}

// The display bitmap only where a window may show it.
void refreshDisplay(const EngineState& state, TDisque& chart) {
    if (state.displayWanted) {
        RefreshDisplayBitmap(chart);
    } else {
        chart.displayBitmap = RgbRaster();
    }
}

int cropRadiusFor(const EngineState& state) {
    return state.calibrationPass == 0 && state.recentring ? 512 : 472;
}

MonoBitmap bitmapFromImage(const TMemImage& image) {
    const int side = image.width();
    MonoBitmap bitmap(std::max(side, 1), std::max<int>(image.height(), 1));
    const std::size_t rowSize = image.rowSize();
    for (int y = 0; y < image.height(); ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * rowSize;
        if (at + rowSize <= image.size()) {
            std::memcpy(bitmap.topRow(y), image.data() + at, rowSize);
        }
    }
    return bitmap;
}

DayTotalsContext totalsContext(EngineState& state, EngineHost& host, int slot) {
    return DayTotalsContext{state.activityList(slot), state.dayTotals(slot), state.chart(slot).dayStart,
                            state.chart(slot).dayEnd, state.totalsCopies,    host.dayTotalsView(),
                            host.timeSeparator()};
}

// Loads a bitmap file (or, for a template, the compiled-in bitmap) for a re-import.
BmpResult loadForImport(const std::filesystem::path& file, const char* templateName) {
    BmpResult result = readBmpFile(file);
    if (!result.ok() && templateName) {
        result = BmpResult{TemplateBitmap(templateName), BmpError::None, {}};
    }
    return result;
}

} // namespace

bool LoadChartImage(EngineState& state, EngineHost& host) {
    WorkingImageScope freeAtEnd(state);
    state.workingImage = TMemImage();
    const bool image = host.imagePresent();

    std::filesystem::path file;
    const char* templateName = nullptr;
    if (state.calibrationPass == 0) {
        // A new reading starts.
        state.reading = ChartReading{};
        if (image) {
            file = host.selectedFile();
            state.chartFileName = file.filename().string();
            // A snapshot left by an earlier chart must never be read as this chart's disc: pass 0 writes this
            // chart's own before pass 1 loads it.
            if (state.workFilesOnDisk) {
                state.fileSystem().remove(workFile(state, kDiscSnapshotFile));
            }
            state.heldFiles.discSnapshot = MonoBitmap();
            // ReadScan hands the decoded scan over held (see HeldWorkFiles).
            if (state.workFilesOnDisk || state.heldFiles.scanFile != file) {
                state.heldFiles.scan = MonoBitmap();
            }
        } else {
            file = workFile(state, kEmptyTemplateFile);
            templateName = "EMPTY";
            state.chartFileName.clear();
        }
        state.listStage = false;
        state.invertOnImport = image ? !host.invertColours() : true;
        state.lastInvertState = state.invertOnImport;
    } else {
        if (image) {
            file = workFile(state, kDiscSnapshotFile);
        } else {
            file = workFile(state, kSnapshotTemplateFile);
            templateName = "DISQUETIS0";
        }
        // The snapshot keeps the polarity of the import of pass 0; the blank template is a white picture that
        // imports as pass 0 imports it, whatever the scan read before.
        state.invertOnImport = image ? !state.lastInvertState : true;
    }
    state.lastLoadedFile = file;
    state.lastLoadedTemplate = templateName ? templateName : "";

    if (image) {
        BmpResult loaded;
        const MonoBitmap* bitmap = state.heldFiles.find(file);
        if (bitmap == nullptr) {
            std::error_code ec;
            if (!std::filesystem::exists(file, ec)) {
                showPlainLabel(state, host, EngineLabel::Error,
                               (state.calibrationPass == 0 ? "the scan " : "the disc snapshot of the first pass ") +
                                   file.string() + " does not exist");
                return false;
            }
            loaded = readBmpFile(file);
            if (!loaded.ok()) {
                showPlainLabel(state, host, EngineLabel::Error, loaded.reason);
                return false;
            }
            bitmap = &loaded.bitmap;
            if (!state.workFilesOnDisk && state.calibrationPass == 0) {
                // The time reference search and the re-centring read the scan again.
                state.heldFiles.scanFile = file;
                state.heldFiles.scan = std::move(loaded.bitmap);
                bitmap = &state.heldFiles.scan;
            }
        }
        const std::int32_t zeroBytes = ImportBitmap(state.workingImage, *bitmap, state.invertOnImport, state.imported);
        // Many all-zero bytes before inversion mean a scan that is dark already: import it as it is.
        const bool dark = (state.calibrationPass == 0 && zeroBytes > kDarkScanZeroBytesPass0) ||
                          (state.calibrationPass == 1 && zeroBytes > kDarkScanZeroBytesPass1);
        if (dark) {
            state.invertOnImport = false;
            state.lastInvertState = false;
            state.workingImage = TMemImage();
            ImportBitmap(state.workingImage, *bitmap, false, state.imported);
        } else {
            state.lastInvertState = state.invertOnImport;
        }
    } else {
        const MonoBitmap bitmap = TemplateBitmap(templateName);
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) {
            writeBmpFile(file, bitmap); // a template that cannot be saved is only shown from memory
        }
        ImportBitmap(state.workingImage, bitmap, state.invertOnImport, state.imported);
    }

    if (state.workingImage.isEmpty()) {
        host.refreshMainWindow();
        return false;
    }
    SetImageWidth(state.workingImage, static_cast<std::uint16_t>(state.imported.rowSize * 8));

    state.chartCount = 1;
    state.currentChart = 1;
    TDisque& chart = state.chart(1);
    chart.label = "1";
    state.currentDiscPosition = chart.discPosition;
    const PixelPoint centre{state.workingImage.width() / 2, state.imported.rowCount / 2};
    state.nominalCentre(state.currentDiscPosition) = centre;
    state.currentCentre(state.currentDiscPosition) = centre;

    CropDisc(state, chart);

    if (!writeTemporaryImage(state)) {
        showCannotWrite(state, host, true);
        return false;
    }
    state.workingImage = TMemImage();
    host.refreshMainWindow();
    if (host.userInterfaceReady()) {
        ShowChart(state, host, chart);
    }
    if (image) {
        RunReading(state, host, state.sampleList(1), kFullReading);
    }
    host.showMainWindow();
    return true;
}

void CropDisc(EngineState& state, TDisque& chart) {
    const int r = cropRadiusFor(state);
    state.cropRadius = r;
    chart.discBitmap = MonoBitmap();

    PixelPoint& centre = state.currentCentre(state.currentDiscPosition);
    const int width = state.workingImage.width();
    const int rows = state.imported.rowCount;
    if (centre.x < r) {
        centre.x = r;
    }
    if (centre.x + r >= width) {
        centre.x = width - r - 1;
    }
    if (centre.y < r) {
        centre.y = r;
    }
    if (centre.y + r >= rows) {
        centre.y = rows - r - 1;
    }
    const std::int64_t startBit =
        static_cast<std::int64_t>(centre.y - r) * state.imported.rowSize * 8 + static_cast<std::int64_t>(centre.x - r);
    CutSquare(chart.discImage, state.workingImage, startBit, static_cast<std::uint16_t>(2 * r));
    chart.discBitmap = bitmapFromImage(chart.discImage);
    refreshDisplay(state, chart);
}

// How far from the disc's centre anything reads the turned disc when no window shows it: the crop of the next pass,
// the trace bands of every tachograph type and what further steps ask for, with room for the next pass's centre
// moving a few pixels. -1 when every pixel matters: a window may show the disc, the snapshot is a file others may
// read, or the next pass's import counts blank bytes over the whole snapshot.
int turnReach(const EngineState& state) {
    const bool nextImportCounts = state.calibrationPass == 0 && !state.lastInvertState;
    if (state.displayWanted || state.workFilesOnDisk || nextImportCounts) {
        return -1;
    }
    int reach = std::max({472, state.turnReadRadius, EngineSettings::kFixedDistanceOuter * state.resolution / 200});
    for (const TachographType& type : state.settings.tachographs) {
        reach = std::max({reach, type.activityOuter, type.distanceOuter, type.consoOuter});
    }
    constexpr int kCentreMoves = 16; // the next pass keeps its centre within 5 pixels each way of the middle
    return reach + kCentreMoves;
}

void RotateDisc(EngineState& state, EngineHost& host, TDisque& chart, int timeOffset) {
    state.recentring = false;
    chart.discBitmap = MonoBitmap();
    if (const int reach = turnReach(state); reach >= 0) {
        RotateImageWithin(chart.discImage, timeOffset, state.dial, reach);
    } else {
        RotateImage(chart.discImage, timeOffset, state.dial);
    }
    chart.discBitmap = bitmapFromImage(chart.discImage);
    if (state.calibrationPass == 0) {
        writeDiscSnapshot(state, host, chart);
    }
    refreshDisplay(state, chart);
    state.cropRadius = 472;
}

void RefreshDisplayBitmap(TDisque& chart) {
    const MonoBitmap& disc = chart.discBitmap;
    if (disc.isEmpty()) {
        chart.displayBitmap = RgbRaster();
        return;
    }
    if (chart.displayBitmap.width() != disc.width() || chart.displayBitmap.height() != disc.height()) {
        // Every pixel is written below: the buffer of the last display serves, unfilled.
        chart.displayBitmap.resize(disc.width(), disc.height());
    }
    // Eight ready-made pixels per byte value: the display is remade several times per reading.
    static const auto pixelsOfByte = [] {
        std::array<std::array<std::uint32_t, 8>, 256> table{};
        for (std::size_t b = 0; b < table.size(); ++b) {
            for (std::size_t i = 0; i < 8; ++i) {
                table[b][i] = (b & (0x80u >> i)) ? RgbRaster::kBlack : RgbRaster::kWhite;
            }
        }
        return table;
    }();
    const int width = disc.width();
    const int wholeBytes = width / 8;
    const int rest = width % 8;
    std::uint32_t* out = chart.displayBitmap.data();
    for (int y = 0; y < disc.height(); ++y) {
        const std::uint8_t* row = disc.topRow(y);
        for (int j = 0; j < wholeBytes; ++j, out += 8) {
            std::memcpy(out, pixelsOfByte[row[j]].data(), 8 * sizeof(std::uint32_t));
        }
        if (rest > 0) {
            std::memcpy(out, pixelsOfByte[row[wholeBytes]].data(),
                        static_cast<std::size_t>(rest) * sizeof(std::uint32_t));
            out += rest;
        }
    }
}

void ShowChart(EngineState& state, EngineHost& host, TDisque& chart) {
    host.displayChart(chart);
    const DayTotalsContext context = totalsContext(state, host, state.currentChart);
    ShowDayTotals(context);
}

void RecalibrateAndRead(EngineState& state, EngineHost& host, TDisque& chart, CentreStep mode) {
    ReadStateAtEnd updateAtEnd(host);
    WorkingImageScope freeAtEnd(state);
    std::optional<LentScanImage> lent;
    if (!state.workFilesOnDisk && state.heldFiles.hasScanImage) {
        lent.emplace(state);
    } else {
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (!readTemporaryImage(state, bytes, error)) {
            showPlainLabel(state, host, EngineLabel::Error, error);
            return;
        }
        state.workingImage = TMemImage();
        state.workingImage.assign(std::move(bytes));
    }
    SetImageWidth(state.workingImage, static_cast<std::uint16_t>(state.imported.rowSize * 8));
    if (mode == CentreStep::Refine) {
        RefineCentre(state, state.currentChart);
    } else if (mode == CentreStep::Find) {
        FindCentre(state, host, state.currentChart);
    }
    CropDisc(state, chart);
    ReadChart(state, host, false);
}

void ReadChart(EngineState& state, EngineHost& host, bool keepDisplay) {
    const int slot = state.currentChart;
    TDisque& chart = state.chart(slot);
    refreshDisplay(state, chart);
    if (!keepDisplay) {
        ShowChart(state, host, chart);
    }
    state.dayTotals(slot) = DayTotals();
    // The route activities point into the activity list that is freed here; they must not outlive it.
    const int routeRowsBefore = chart.routeActivities.count();
    chart.clearRouteActivities();
    ClearLists(state.sampleList(slot), state.activityList(slot));
    {
        WaitCursor wait(host);
        RunReading(state, host, state.sampleList(slot), kFullReading);
    }
    if (state.calibrationPass > 0 && state.listStage) {
        TRecap& activities = state.activityList(slot);
        for (int i = 0; i + 1 < activities.count(); ++i) {
            chart.routeActivities.add(activities.at(i));
        }
        chart.fitRoutesToRows(routeRowsBefore, chart.routeActivities.count());
        if (state.calibrationPass == 1) {
            host.beginAssignment();
        }
    }
}

void RunReading(EngineState& state, EngineHost& host, TRecap& target, std::uint16_t request) {
    ReadStateAtEnd updateAtEnd(host);
    const int slot = state.currentChart;
    TDisque& chart = state.chart(slot);

    ReadingGeometry geometry;
    geometry.cx = static_cast<std::uint32_t>(chart.discBitmap.width() / 2);
    geometry.cy = static_cast<std::uint32_t>(chart.discBitmap.height() / 2);
    geometry.scaleX = state.displayScaleX;
    geometry.scaleY = state.displayScaleY;
    geometry.steps = kHalfMinutesPerDay;
    geometry.timeOffset = static_cast<std::uint16_t>(chart.timeOffset);
    ChartReaders readers(state, host, chart, geometry);

    if ((state.settings.options.graphicAngCorrection && chart.timeOffset != 0) || chart.rotationPending) {
        RotateDisc(state, host, chart, chart.timeOffset);
        readers.geometry().timeOffset = 0;
        chart.timeOffset = 0;
        chart.rotationPending = false;
    } else if (state.calibrationPass == 0 && host.imagePresent() && !chart.discBitmap.isEmpty()) {
        // Pass 1 reads the disc snapshot: without a turn it is the disc as it lies, and the readers add the
        // time offset that pass 1 finds on it.
        writeDiscSnapshot(state, host, chart);
    }
    if (state.calibrationPass <= 0 || !state.listStage) {
        return;
    }

    if (request & kSampleActivity) {
        readers.sampleActivity();
    }
    if (request & kSampleDistance) {
        readers.sampleDistance();
    }
    if ((request & kSampleConsumption) && readers.hasConsumption()) {
        readers.sampleConsumption();
    }
    if (request & kBuildActivity) {
        readers.buildActivitySamples(target);
    }
    if (request & kBuildDistance) {
        readers.buildDistance(target);
    }
    if ((request & kBuildConsumption) && readers.hasConsumption()) {
        readers.buildConsumption(target);
    }
    if (request & kWriteBackActivity) {
        readers.writeBackActivity(target);
    }
    if (request & kWriteBackDistance) {
        readers.writeBackDistance(target);
    }

    TRecap& activities = state.activityList(slot);
    if (&target == &state.sampleList(slot)) {
        if (request & kBuildActivity) {
            ApplyExclusions(target, chart, state.settings.chartTypes);
        }
        readers.buildActivityList(target, activities);
        target.Normalise();
    }

    if ((request & kDrawActivity) && state.displayWanted) {
        readers.drawActivity(activities);
    }
    if ((request & kDrawDistance) && state.displayWanted) {
        readers.drawDistance(activities);
    }
    if ((request & kDrawConsumption) && readers.hasConsumption() && state.displayWanted) {
        readers.drawConsumption(activities);
    }

    DayTotalsContext context = totalsContext(state, host, slot);
    ComputeDayTotals(context);
    if (host.userInterfaceReady()) {
        ShowChart(state, host, chart);
        host.redrawDialMarks(chart);
    }
}

bool AutomaticFirstReading(EngineState& state, EngineHost& host) {
    {
        WaitCursor wait(host);
        if (!LoadChartImage(state, host)) {
            return false;
        }
    }
    if (state.calibrationPass != 0 && state.calibrationPass != 1) {
        return true;
    }
    CentreCandidates& candidates = state.candidates;
    try {
        candidates.tried.fill(false);
        RecalibrateAndRead(state, host, state.chart(1), CentreStep::Find);
        state.timeSearchCentre = state.currentCentre(1);
        candidates.lastTry = false;
        candidates.remembered = 0;
        state.timeReference.manyAngles = false;

        bool found = false;
        for (;;) {
            if (std::count(candidates.tried.begin(), candidates.tried.end(), false) == 1) {
                candidates.lastTry = true;
            }
            found = TimeReferenceSearch(state, host);
            if (state.calibrationPass == 1) {
                found = true;
            }
            if (state.calibrationPass == 0) {
                for (int i = 0; i < CentreCandidates::kCount; ++i) {
                    if (candidates.points[static_cast<std::size_t>(i)].x <= 0) {
                        candidates.tried[static_cast<std::size_t>(i)] = true;
                    }
                }
            }
            if (found) {
                break;
            }
            if (state.timeReference.manyAngles && candidates.remembered == 0) {
                candidates.remembered = candidates.number;
            }
            const int inUse = candidates.number;
            if (inUse >= 1 && inUse <= CentreCandidates::kCount) {
                candidates.tried[static_cast<std::size_t>(inUse - 1)] = true;
            }
            const auto untried = [&](int n) { return !candidates.tried[static_cast<std::size_t>(n - 1)]; };
            int next = 0;
            if ((inUse == 1 || inUse == 2) && untried(3)) {
                next = 3;
            } else if (inUse == 3 && untried(1)) {
                next = 1;
            } else {
                for (int n = 1; n <= CentreCandidates::kCount && next == 0; ++n) {
                    if (untried(n)) {
                        next = n;
                    }
                }
            }
            if (next == 0) {
                break;
            }
            state.currentCentre(1) = candidates.points[static_cast<std::size_t>(next - 1)];
            candidates.number = next;
            // The main window's fields hold the centre the search showed; they give the centre to try.
            state.currentCentre(1) = host.centreFields();
            host.setCentreFields(state.currentCentre(1), candidates.number);
            state.timeSearchCentre = state.currentCentre(1);
        }
        if (!found && candidates.remembered != 0) {
            state.currentCentre(1) = candidates.points[static_cast<std::size_t>(candidates.remembered - 1)];
            candidates.number = candidates.remembered;
            candidates.lastTry = true;
            TimeReferenceSearch(state, host);
        }
        if (state.calibrationPass == 0 && !state.timeReference.found) {
            // Every attempt failed: the hole's shape may still show where the key is.
            TimeReferenceFromHole(state, host);
        }
        Recentre(state, host);
    } catch (const std::out_of_range&) {
        // A read outside an image or buffer during calibration ends the loop; the chart stays as loaded.
        state.reading.calibrationFailed = true;
        host.beep();
    }
    return true;
}

namespace {

// The hole's ring drifts on a ragged or odd-sized hole, and the time reference searched around a wrong centre is
// hours off. Where the disc's edge puts the centre elsewhere, the search runs again around the edge's centre; when
// it finds the key there, that centre and time stand (and the cues are checked again around them); otherwise the
// first reading stays, flagged by the disagreement.
void SearchAgainFromTheEdge(EngineState& state, EngineHost& host) {
    const PixelPoint holeCentre = state.timeSearchCentre;
    const TimeReferenceState first = state.timeReference;
    const auto imported = state.imported;
    const std::int32_t resolution = state.resolution;
    state.timeSearchCentre = state.crossCheck.edgeCentre;
    const bool found = TimeReferenceSearch(state, host);
    // The search sets the import's layout to the scan file's; the working image keeps its own.
    state.imported = imported;
    state.resolution = resolution;
    CrossCheck again;
    if (found) {
        again = CrossCheckReading(state.workingImage, state.dial, state.timeSearchCentre,
                                  state.timeReference.preparedOffset);
    }
    // A key found there stands only where both the minute marks and the hour ticks agree with it: a second
    // search that lands on something else is as likely hours off as the first.
    const bool minutesAgree = again.timeConfirmed || again.correction != 0;
    // A correction the hour ticks chose already agrees with them: they are searched again only otherwise.
    const auto ticksAgree = [&] {
        return again.correctionConfirmed || again.correctionFromTicks ||
               HourTicksAgree(state.workingImage, state.dial, state.timeSearchCentre,
                              state.timeReference.preparedOffset + again.correction);
    };
    if (!found || !minutesAgree || !ticksAgree()) {
        state.timeSearchCentre = holeCentre;
        state.timeReference = first;
        return;
    }
    state.crossCheck = again;
    state.crossCheck.centreFromEdge = true;
}

} // namespace

void Recentre(EngineState& state, EngineHost& host) {
    state.recentring = true;
    {
        WorkingImageScope freeAtEnd(state);
        BmpResult loaded;
        const MonoBitmap* bitmap = state.heldFiles.find(state.lastLoadedFile);
        if (bitmap == nullptr) {
            loaded = loadForImport(state.lastLoadedFile,
                                   state.lastLoadedTemplate.empty() ? nullptr : state.lastLoadedTemplate.c_str());
            if (!loaded.ok()) {
                showPlainLabel(state, host, EngineLabel::Error, loaded.reason);
                return;
            }
            bitmap = &loaded.bitmap;
        }
        state.workingImage = TMemImage();
        const HeldWorkFiles& held = state.heldFiles;
        if (!state.workFilesOnDisk && held.hasScanImage && held.scanImageOf == state.lastLoadedFile &&
            held.scanImageInverted == state.invertOnImport && bitmap == held.find(state.lastLoadedFile)) {
            // The temporary image is this very import: take it rather than import the file again.
            state.imported.rowSize = bitmap->rowSize();
            state.imported.rowCount = bitmap->height();
            state.imported.imageSize = static_cast<std::int32_t>(bitmap->storedRows().size());
            state.workingImage.assign(std::move(state.heldFiles.scanImage));
        } else {
            ImportBitmap(state.workingImage, *bitmap, state.invertOnImport, state.imported);
        }
        SetImageWidth(state.workingImage, static_cast<std::uint16_t>(state.imported.rowSize * 8));
        if (state.calibrationPass == 0) {
            // The whole scan is at hand once more: check the centre and time found against other cues.
            state.crossCheck = CrossCheckReading(state.workingImage, state.dial, state.timeSearchCentre,
                                                 state.timeReference.preparedOffset);
            if (state.crossCheck.centreDisagrees) {
                SearchAgainFromTheEdge(state, host);
            }
            if (state.crossCheck.correction != 0) {
                state.timeReference.preparedOffset =
                    ((state.timeReference.preparedOffset + state.crossCheck.correction) % kDialSteps + kDialSteps) %
                    kDialSteps;
            }
        }
        state.currentCentre(1) = state.timeSearchCentre;
        TDisque& chart = state.chart(1);
        CropDisc(state, chart);
        if (!writeTemporaryImage(state)) {
            showCannotWrite(state, host, true);
            return;
        }
    }
    host.refreshMainWindow();
    if (state.calibrationPass == 0) {
        // What the first pass found on the scan itself, before the second works on the turned snapshot.
        state.reading.centre = state.timeSearchCentre;
        state.reading.timeOffset = state.timeReference.preparedOffset;
        ConfidenceMeasures& measures = state.reading.measures;
        measures.timeReferenceSearched = host.imagePresent() && !state.lastLoadedFile.empty();
        measures.timeReferenceFound = state.timeReference.found;
        measures.timeReferenceAttempt = state.timeReference.attempt - 1;
        measures.qualifyingCount = state.timeReference.qualifyingCount;
        measures.timeReferenceFromHole = state.timeReference.fromHole;
        // The hole ring's score of candidate 1; without one (the centre fell back on the nearest ring), the
        // printed circle's.
        measures.centreScore =
            state.candidates.scores[0] > 0.0f ? state.candidates.scores[0] : state.candidates.bestCentreScore;
        measures.centreDisagrees = state.crossCheck.centreDisagrees;
        measures.centreFromEdge = state.crossCheck.centreFromEdge;
        measures.timeDisagrees = state.crossCheck.timeDisagrees;
        measures.timeCorrection = state.crossCheck.correction;
        measures.correctionConfirmed = state.crossCheck.correctionConfirmed;
        measures.correctionFromTicks = state.crossCheck.correctionFromTicks;
        measures.timeConfirmed = state.crossCheck.timeConfirmed;
        measures.timeUnconfirmed = state.crossCheck.ran && !state.crossCheck.timeConfirmed && !measures.timeFromMarks();
    }
    TDisque& chart = state.chart(1);
    ShowChart(state, host, chart);
    // The time reference of pass 0 gives the turn that brings the disc back upright. With the angle correction
    // the disc is turned back by it (pass 1 then finds none). Without, the disc is read where it lies, where
    // the time t sits at dial position t minus that turn: the offset the readers and the overlay add is its
    // opposite, and pass 1, whose search does not run on the snapshot, keeps it.
    const int turn = state.timeReference.preparedOffset;
    if (state.settings.options.graphicAngCorrection) {
        chart.timeOffset = static_cast<std::int16_t>(turn);
    } else if (state.calibrationPass == 0) {
        chart.timeOffset = static_cast<std::int16_t>(((-turn % kDialSteps) + kDialSteps) % kDialSteps);
    }
    if (state.calibrationPass == 1) {
        state.listStage = true;
    }
    ReadChart(state, host, false);
    const int pass = state.calibrationPass++;
    if (pass == 0) {
        AutomaticFirstReading(state, host);
    }
}

ChartReading ReadNewImage(EngineState& state, EngineHost& host) {
    state.calibrationPass = 0;
    state.listStage = false;
    state.crossCheck = CrossCheck();
    const bool loaded = AutomaticFirstReading(state, host);
    ChartReading reading = state.reading;
    reading.loaded = loaded;
    reading.listReady = state.listStage;
    const TDisque& chart = state.chart(1);
    reading.dayStart = chart.dayStart;
    reading.dayEnd = chart.dayEnd;
    reading.activities = &state.activityList(1);
    reading.totals = state.dayTotals(1);
    if (reading.listReady) {
        reading.measures.drivingRead = reading.totals.driving;
        reading.measures.kmRead = reading.totals.km;
        reading.confidence = AssessConfidence(reading.measures);
        state.reading.confidence = reading.confidence;
    }
    return reading;
}

bool ReadWithNewParameters(EngineState& state, EngineHost& host) {
    const std::size_t r = static_cast<std::size_t>(state.cropRadius);
    TDisque& chart = state.chart(state.currentChart);
    if (chart.discImage.size() < r * r / 2) {
        RecalibrateAndRead(state, host, chart, CentreStep::None);
        return true;
    }
    return ReadNewImage(state, host).loaded;
}

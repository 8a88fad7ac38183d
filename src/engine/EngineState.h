#pragma once

#include "activities/DayTotals.h"
#include "activities/TRecap.h"
#include "engine/AtomicFile.h"
#include "engine/CandidateAngles.h"
#include "engine/ChartReading.h"
#include "engine/DialLines.h"
#include "engine/DialTables.h"
#include "engine/EngineSettings.h"
#include "engine/MemImageOps.h"
#include "engine/PixelPoint.h"
#include "engine/ReadingCrossCheck.h"
#include "engine/TDisque.h"
#include "engine/TMemImage.h"
#include "engine/WorkFiles.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The candidates of the automatic centre search and the bookkeeping of the calibration loop.
struct CentreCandidates {
    static constexpr int kCount = 5;
    std::array<PixelPoint, kCount> points{}; // candidate n at index n - 1
    std::array<float, kCount> scores{};
    int number = 0; // candidate in use, 1..5
    std::array<bool, kCount> tried{};
    bool lastTry = false; // the last candidate is being tried
    int remembered = 0;   // candidate remembered for a last try, 0 for none
    PixelPoint refinedCentre{};
    PixelPoint fallbackCentre{};
    float lastScore = 0;       // of the last candidate search
    float bestCentreScore = 0; // of the last window search
};

// The state of the time reference search.
struct TimeReferenceState {
    static constexpr int kLists = 5;
    static constexpr int kListCapacity = 998;
    std::string scannerProfile = "PANASONIC"; // or "EPSON"
    int runMarker = 81;
    CandidateAngles lists; // candidate angle lists 1..5 with their counts
    int result = 0;        // dial angle found by the last search
    bool found = false;
    int attempt = 0;
    int qualifyingCount = 0; // lines of the list that gave the result
    bool fromHole = false;   // the result came from the shape of the centre hole (TimeReferenceFromHole)
    bool manyAngles = false;
    int preparedOffset = 0; // the time offset the next Recentre stores
};

// Every program-wide value of the engine, for one run. The program creates one and passes it by
// reference; nothing in the engine is global. Not copyable: lists and chart records point at each other.
class EngineState {
public:
    static constexpr int kSlots = 6;
    static constexpr int kDiscPositions = 6;

    // The work files of the run are written through `fileSystem` (the disk unless a test puts in another); so is
    // everything the client writes for this state's charts.
    explicit EngineState(WriteFileSystem& fileSystem = diskFileSystem());
    ~EngineState();
    EngineState(const EngineState&) = delete;
    EngineState& operator=(const EngineState&) = delete;

    // --- tables and settings ---
    DialTables dial;
    EngineSettings settings;
    std::int32_t resolution = 200; // dots per inch; 300 after the first time reference search
    float displayScaleX = 1.0f;    // chart picture width / (2 x read radius)
    float displayScaleY = 1.0f;
    std::filesystem::path dataDirectory; // the settings directory: work files live here
    WriteFileSystem& fileSystem() const { return m_fileSystem; }

    // --- charts (slot n at index n - 1; only slot 1 is ever loaded) ---
    TDisque& chart(int slot) { return *m_charts.at(static_cast<std::size_t>(slot - 1)); }
    const TDisque& chart(int slot) const { return *m_charts.at(static_cast<std::size_t>(slot - 1)); }
    TDisque& currentChartRecord() { return chart(currentChart); }
    TDisque& previousChart() { return *m_previousChart; }
    TRecap& sampleList(int slot) { return m_sampleLists.at(static_cast<std::size_t>(slot - 1)); }
    TRecap& activityList(int slot) { return m_activityLists.at(static_cast<std::size_t>(slot - 1)); }
    DayTotals& dayTotals(int slot) { return m_dayTotals.at(static_cast<std::size_t>(slot - 1)); }
    DayTotalsCopies totalsCopies;
    // What the reading of the current scan found so far; ReadNewImage returns it completed.
    ChartReading reading;

    int chartCount = 0;
    int currentChart = 1;
    int currentDiscPosition = 1;
    std::array<PixelPoint, kDiscPositions> nominalCentres{}; // position n at index n - 1
    std::array<PixelPoint, kDiscPositions> currentCentres{};
    PixelPoint& currentCentre(int position) { return currentCentres.at(static_cast<std::size_t>(position - 1)); }
    PixelPoint& nominalCentre(int position) { return nominalCentres.at(static_cast<std::size_t>(position - 1)); }

    // --- calibration and reading ---
    int cropRadius = 472;    // 512 during the first re-centring crop
    TMemImage workingImage;  // the whole scan while a load or calibration runs; emptied afterwards
    ImportCounters imported; // row size, row count and image size of the last import
    bool invertOnImport = true;
    bool lastInvertState = true;
    int calibrationPass = 0;
    bool listStage = false;  // RunReading builds lists only when on
    bool recentring = false; // set by Recentre, cleared by RotateDisc
    PixelPoint timeSearchCentre{};
    CentreCandidates candidates;
    TimeReferenceState timeReference;
    CrossCheck crossCheck;                // of the current scan's first calibration pass
    bool fixedRadiiMode = false;          // the distance reader uses the fixed band radii
    std::filesystem::path lastLoadedFile; // the file of the last load (scan or snapshot)
    std::string lastLoadedTemplate;       // template name of the last load ("EMPTY", "DISQUETIS0"), or empty
    std::string chartFileName;            // name of the scan shown in the chart window's caption

    // --- what a reading keeps for others ---
    // The client's readings keep the display picture and the work files in the data directory, where its windows
    // and later steps read them. ReadScan turns both off for its reading, holds the scan and the work files in
    // heldFiles and puts the flags back afterwards: callers leave them alone.
    // Off: the display bitmap is never made and no trace is drawn on it.
    bool displayWanted = true;
    // Off: the temporary image and the disc snapshot are kept in heldFiles, never written to the data directory.
    bool workFilesOnDisk = true;
    HeldWorkFiles heldFiles;
    // Without a window, the turn of the disc is exact only as far from its centre as the next steps read (the crop
    // radius and the trace bands of the tachograph types); a step that reads the turned disc farther out says so here.
    int turnReadRadius = 0;
    // The band layouts of the trace readers and the time reference search, kept from scan to scan.
    DialLinesCache dialLines;

    // Minimum activity duration of the current chart record, for the lists' too-short test.
    int currentAccuracy() const;

private:
    WriteFileSystem& m_fileSystem;
    std::array<std::unique_ptr<TDisque>, kSlots> m_charts;
    std::unique_ptr<TDisque> m_previousChart;
    std::array<TRecap, kSlots> m_sampleLists;
    std::array<TRecap, kSlots> m_activityLists;
    std::array<DayTotals, kSlots> m_dayTotals{};
};

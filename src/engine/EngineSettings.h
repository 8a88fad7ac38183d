#pragma once

#include "activities/ActivityColours.h"
#include "engine/ChartTypes.h"
#include "engine/TachographType.h"

#include <array>
#include <cstdint>

// The general options the engine reads. The configuration layer fills them from the settings file; the
// defaults are those of a missing key.
struct GeneralOptions {
    std::int32_t readingMinutes = 30; // held doubled: half-minutes
    bool readingSwitch = false;
    bool graphicAngCorrection = false; // "GraphicAngCorrection": turn the disc by the time offset before reading
    std::int32_t checkValue = -1;
    std::int32_t accuracy = -1; // minutes
    std::int32_t conso = 0;     // non-zero: the charts carry a consumption trace
    std::int32_t twoLitreScale = 0;
    bool kmEntry = true;
    bool fixedKmBand = false; // fixed distance band radii for tachograph types 1 to 3
    bool fuel24h = true;      // "FUEL24H"
    bool multiActivityChange = true;
    std::int32_t currentTachograph = 2;
    std::int32_t currentChartType = 0;
    std::int32_t tachographCount = -1;
    std::int32_t chartTypeCount = 0;
    std::int32_t pageLengthStored = 0;
    std::int32_t pageWidthStored = 0;
    std::int32_t pageLength = 0; // pixels
    std::int32_t pageWidth = 0;  // pixels
    std::int32_t readRadius = 0; // "Read Radius" in pixels, truncated to a multiple of 8

    // Sizes of the trace reading derived from the resolution when the options are read, and kept after.
    std::int32_t noiseThreshold = 3; // round(resolution x 0.015)
    std::int32_t traceSizeB = 0;     // round(resolution x 91 / 60)
    std::int32_t traceSizeC = 0;     // round(resolution x 1.6)
};

// Colours of the settings, as 0x00BBGGRR values (red in the low byte).
struct EngineColours {
    std::uint32_t background = 0x00FFFFFF;
    std::uint32_t around = 0x00008000;
    std::uint32_t cons = 0x00008000; // "Cons.": consumption trace marks
    std::uint32_t km = 0x00000000;   // "Km": distance trace marks
    // Rest, availability, work, driving.
    ActivityColours activities{0x00008000, 0x000000FF, 0x00FF0000, 0x00FF00FF};
};

// The scanner values of the account in use that the time reference search reads.
struct ScannerSettings {
    std::int32_t colourBack = 0;    // 0 black lid, 1 white
    std::int32_t pixelsCentre = 81; // centring value; non-zero replaces the run marker
};

// Everything the engine takes from the settings. Plain values: the configuration layer writes them.
struct EngineSettings {
    static constexpr int kTachographSlots = 20;
    static constexpr int kFixedDistanceInner = 179; // at 200 dpi, scaled by resolution / 200 where used
    static constexpr int kFixedDistanceOuter = 212;

    GeneralOptions options;
    std::array<TachographType, kTachographSlots> tachographs{}; // type n at index n - 1
    ChartTypeTable chartTypes;                                  // chart type n at index n - 1
    EngineColours colours;
    ScannerSettings scanner;

    // Tachograph type n (1-based), or none outside the table.
    const TachographType* tachograph(int n) const {
        return n >= 1 && n <= kTachographSlots ? &tachographs[static_cast<std::size_t>(n - 1)] : nullptr;
    }
};

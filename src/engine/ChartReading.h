#pragma once

#include "activities/DayTotals.h"
#include "engine/EngineHost.h"
#include "engine/PixelPoint.h"
#include "engine/ReadingConfidence.h"

#include <cstdint>
#include <vector>

class TRecap;

// What the reading of one scan found, as the pipeline fills it from the moment the scan is loaded. The
// client shows it through its host; chartread, the tests and the benchmarks read it from here.
struct ChartReading {
    bool loaded = false;    // the scan was loaded into the working image and read
    bool listReady = false; // the calibration passes ended with the activity list
    // The disc centre and the time offset the first calibration pass found on the scan itself (the second
    // pass works on the turned disc snapshot).
    PixelPoint centre{};
    int timeOffset = 0;
    // The working day's span in half-minutes, the activity list of chart slot 1 and its totals. The list is the
    // engine state's: valid until the next reading on that state; null before a reading.
    std::uint16_t dayStart = 0;
    std::uint16_t dayEnd = 0;
    const TRecap* activities = nullptr;
    DayTotals totals;
    // No activity trace was found: the whole day reads as one activity.
    bool noActivityTrace = false;
    // A read outside the image ended the automatic calibration; the chart stays as loaded.
    bool calibrationFailed = false;
    // What the readers measured on the way, for the confidence; and the confidence judged from it when the
    // reading of a new image ends.
    ConfidenceMeasures measures;
    ReadingConfidence confidence;
    // The messages the reading raised, in order.
    std::vector<EngineMessage> messages;

    explicit operator bool() const { return loaded; }
};

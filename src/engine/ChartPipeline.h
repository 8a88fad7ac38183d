#pragma once

#include "engine/ChartReading.h"

#include <cstdint>

class EngineHost;
class EngineState;
class TDisque;
class TRecap;

// The reading pipeline: from a chosen scan file to a finished activity list of chart slot 1. Every step
// takes the engine state and the host by reference. Work files live in the state's data directory:
// "SCANIMG.tmp" (the working image bytes), "disquetis.bmp" (the disc snapshot of calibration pass 0),
// and the templates "Empty.bmp" and "disquetis0.bmp".

// Steps of a reading request.
enum ReadingRequest : std::uint16_t {
    kSampleActivity = 0x0001,
    kSampleConsumption = 0x0002,
    kSampleDistance = 0x0004,
    kBuildActivity = 0x0008,
    kBuildConsumption = 0x0010,
    kBuildDistance = 0x0020,
    kDrawActivity = 0x0040,
    kDrawConsumption = 0x0080,
    kDrawDistance = 0x0100,
    kWriteBackActivity = 0x0200,
    kWriteBackDistance = 0x0800,
    kFullReading = 0x01FF, // sample, build and draw everything, into the sample list
    kRedraw = 0x01C0,      // draw only, from the activity list
};

// Modes of RecalibrateAndRead.
enum class CentreStep {
    None = 0,   // manual calibration, reading with new parameters, time-lag change
    Refine = 1, // assisted calibration
    Find = 2,   // automatic calibration
};

// Loads the chosen scan (or a template when the image list is empty) into the working image and chart
// slot 1, crops it and, when an image is present, reads it. False when the file is missing or unreadable
// or the temporary image file cannot be written (the operator has been told).
bool LoadChartImage(EngineState& state, EngineHost& host);

// Cuts the disc image around the current centre (moved inside the image when needed), makes the disc and
// display bitmaps. The crop radius is 512 in the first re-centring crop of pass 0, 472 otherwise.
void CropDisc(EngineState& state, TDisque& chart);

// Turns the disc image by the time offset, remakes the bitmaps and, in calibration pass 0, saves the disc
// snapshot file.
void RotateDisc(EngineState& state, EngineHost& host, TDisque& chart, int timeOffset);

// Remakes the display bitmap: the inverse of the disc bitmap, traces dark on light.
void RefreshDisplayBitmap(TDisque& chart);

// Shows the chart through the host, then the slot's day totals.
void ShowChart(EngineState& state, EngineHost& host, TDisque& chart);

// Reloads the temporary image file, runs the centre step of the mode, crops and reads.
void RecalibrateAndRead(EngineState& state, EngineHost& host, TDisque& chart, CentreStep mode);

// Clears the slot's day totals and lists and reads the chart again with the full request.
void ReadChart(EngineState& state, EngineHost& host, bool keepDisplay);

// The reading proper, into `target` (the slot's sample list for a full reading, its activity list for a
// redraw).
void RunReading(EngineState& state, EngineHost& host, TRecap& target, std::uint16_t request);

// What opening an image runs: LoadChartImage, the automatic calibration loop and the re-centring pass,
// which in pass 0 runs the whole first reading again on the disc snapshot. Returns whether the load
// succeeded; the activity list is ready when the state's list stage is on afterwards.
bool AutomaticFirstReading(EngineState& state, EngineHost& host);

// One calibration pass: crop the scan again around the centre found, set the time offset, read.
void Recentre(EngineState& state, EngineHost& host);

// Choosing an image: calibration pass 0, list stage off, then AutomaticFirstReading. Returns what the
// reading found (false when the load failed).
ChartReading ReadNewImage(EngineState& state, EngineHost& host);

// "Reading with new parameters": as choosing an image, unless the disc image holds less than a full disc,
// in which case the temporary image file is read again without a centre step.
bool ReadWithNewParameters(EngineState& state, EngineHost& host);

#pragma once

#include "engine/ChartReading.h"
#include "engine/MonoBitmap.h"

#include <string>

class EngineState;
class TextSource;

// How ReadScan reads a scan.
struct ReadingOptions {
    // Make the display picture (the disc dark on light, with the traces drawn on it) for a window or a report to
    // show; without it the chart record's display bitmap stays empty and no trace is drawn.
    bool displayPicture = false;
    // The scan's colours the other way round, as the chart window's "Invert Colors" takes them.
    bool invertColours = false;
    // The scan's name (a file path or any name): the chart record's caption and the reading's messages show it.
    std::string scanName = "scan";
    // The language texts the reading's messages quote; without them text n reads "#n".
    const TextSource* texts = nullptr;
};

// Reads one decoded scan as choosing an image in the client does: both calibration passes, the activity list of
// chart slot 1, its totals and the confidence. The reading uses the tachograph and chart types, the dial tables and
// the scanner profile the state holds (an installation's settings load them) and keeps its band layouts there for
// the next scan. No file is read or written and no window is asked: the work files stay in memory for the reading
// and are freed at its end, and the state's other settings are as before afterwards.
//
// What is returned is a copy, except `activities`, which points into `state`'s activity list of slot 1: valid
// until the next reading on that state. An empty bitmap reads nothing: the result is not loaded and says why.
// Exceptions of the reading itself (out of memory) pass through.
ChartReading ReadScan(EngineState& state, MonoBitmap scan, const ReadingOptions& options = {});

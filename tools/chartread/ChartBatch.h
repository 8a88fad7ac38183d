#pragma once

#include "chartread/ChartReadOptions.h"

#include <functional>
#include <string>

// Reads the scans of the options with several workers, each with its own reader (engine state, settings and
// work folder), and hands out what each scan gives in the order of the scans. At most a few scans per worker
// are read ahead of the one being handed out, so memory does not grow with the number of scans.
class ChartBatch {
public:
    // What one scan gives: the text for standard output, the notes for standard error, whether it was read.
    struct Output {
        std::string text;
        std::string notes;
        bool ok = false;
        bool notWritten = false; // read, but its chart data was not written (a poor reading)
    };
    using Sink = std::function<void(const Output&)>;

    // Every scan needs the same few large buffers: the allocator keeps them from one scan to the next rather
    // than mapping, clearing and returning fresh pages for each. Called once, before any reading.
    static void keepBuffersBetweenScans();

    // The number of workers when none is asked for: one per processor core.
    static int defaultJobs();

    // Sets up the readers (the first one alone decides a failure: see ChartReader::setUp) and reads every
    // scan, calling `sink` on this thread for each in order. Returns the exit status: 0 when every scan was
    // read, 1 when any failed, 2 on a bad argument, 3 when all were read but the chart data of a poor reading
    // was not written; `error` says why the set-up failed.
    int run(const ChartReadOptions& options, const std::string& defaultProgramDir, int jobs, const Sink& sink,
            std::string& error);
};

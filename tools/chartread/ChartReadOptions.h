#pragma once

#include <optional>
#include <string>
#include <vector>

// The command line of chartread.
struct ChartReadOptions {
    std::string programDir;     // where LANG/ is; empty: beside the executable
    std::string appDataDir;     // the machine-wide application data folder; empty: as the client finds it
    std::optional<int> account; // 1-based; none: the settings' selection
    std::optional<int> driver;  // master data index (0-based) of the driver the chart data files are for
    std::optional<int> vehicle; // master data index (0-based) of the vehicle
    bool json = false;
    std::string cxdfDir;     // write chart data files here; empty: none
    bool acceptPoor = false; // with cxdfDir: write the chart data of a reading judged "poor" too
    int jobs = 0;            // scans read at once; 0: one per processor core
    std::string date;        // YYYY-MM-DD of the first chart; empty: today
    std::string pdfDir;      // write each chart's report as a PDF here; empty: none
    std::vector<std::string> scans;
    bool help = false;
    bool version = false;
};

struct ChartReadArguments {
    ChartReadOptions options;
    std::string error; // empty when the arguments are good

    bool ok() const { return error.empty(); }
};

// Parses the arguments after the program name.
ChartReadArguments parseChartReadArguments(const std::vector<std::string>& arguments);

extern const char* const kChartReadUsage;

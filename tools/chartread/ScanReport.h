#pragma once

#include <array>
#include <string>
#include <vector>

class TextSource;

// What chartread tells about one scan.
struct ScanReport {
    struct Activity {
        char kind = 'R';
        int start = 0; // half-minutes
        int duration = 0;
        int km = 0;
        int conso = 0;
    };

    std::string file;
    bool ok = false;
    std::string error;              // why the scan was not read (when not ok)
    std::vector<std::string> notes; // what the reading met on the way (the table output shows them)
    std::array<int, 2> centre{};    // disc centre in the scan
    int offset = 0;                 // time offset found on the scan, half-minutes
    int dayStart = 0;
    int dayEnd = 0;
    std::vector<Activity> activities;
    // rest, availability, work, driving (half-minutes), km, conso
    int rest = 0;
    int availability = 0;
    int work = 0;
    int driving = 0;
    int km = 0;
    int conso = 0;
    std::vector<std::string> writtenFiles; // chart data files

    // One JSON object on one line: file, ok, error (when not ok), notes (when there are any), centre,
    // offset, dayStart, dayEnd, activities, totals.
    std::string toJson() const;
    // A readable table; kind names from the language texts.
    std::string toText(const TextSource& texts) const;
};

// A text as a JSON string, quotes included.
std::string jsonString(const std::string& text);

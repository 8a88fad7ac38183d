#pragma once

#include "activities/JsonText.h"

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

    // How far the reading can be trusted: "good", "check" or "poor", why, and the dial spans (half-minutes,
    // end exclusive) that made it so.
    struct Span {
        int start = 0;
        int end = 0;
        std::string reason;
    };
    std::string confidence = "good";
    std::vector<std::string> confidenceReasons;
    std::vector<std::string> confidenceTexts; // the reasons in words, for the table
    std::vector<Span> spans;
    // The drivers' hours rules the day breaks.
    struct Infringement {
        std::string rule;
        int at = 0;
        int amount = 0;
        std::string text;
    };
    std::vector<Infringement> infringements;

    // One JSON object on one line: file, ok, error (when not ok), notes (when there are any), centre,
    // offset, dayStart, dayEnd, activities, totals and, when ok, confidence and infringements.
    std::string toJson() const;
    // A readable table; kind names from the language texts.
    std::string toText(const TextSource& texts) const;
};

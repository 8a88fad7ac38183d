/*
 * Gives the difficulties, backgrounds and day patterns their lower-case words, reads those words
 * back, sums a day's activities and writes the whole ground truth as JSON. The parsers search by
 * calling the name functions, so each spelling is kept in one place for both directions. The JSON
 * writer takes its sums from totalsOf first, because the odometer's end needs them before the
 * activities are written. Nothing is kept between calls.
 */
#include "ChartTruth.h"

#include <sstream>

const char* difficultyName(Difficulty value) {
    switch (value) {
    case Difficulty::Clean:
        return "clean";
    case Difficulty::Noisy:
        return "noisy";
    case Difficulty::Hard:
        return "hard";
    case Difficulty::Real:
        return "real";
    }
    // Reached only by a value outside the enum, since the switch returns for each enumerator; such
    // a value still gets a valid word.
    return "clean";
}

const char* backgroundName(Background value) {
    return value == Background::White ? "white" : "black";
}

const char* patternName(DayPattern value) {
    switch (value) {
    case DayPattern::NightRestThenWork:
        return "night-rest";
    case DayPattern::SplitShift:
        return "split-shift";
    case DayPattern::NoDriving:
        return "no-driving";
    case DayPattern::AcrossMidnight:
        return "across-midnight";
    }
    return "night-rest";
}

std::optional<Difficulty> parseDifficulty(const std::string& text) {
    // The values are listed by hand because C++ cannot loop over an enum: an enumerator named
    // above but left out here would never parse back. The match is exact, so "Clean" with a
    // capital gives no value.
    for (auto value : {Difficulty::Clean, Difficulty::Noisy, Difficulty::Hard, Difficulty::Real}) {
        if (text == difficultyName(value)) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<Background> parseBackground(const std::string& text) {
    for (auto value : {Background::Black, Background::White}) {
        if (text == backgroundName(value)) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<DayPattern> parsePattern(const std::string& text) {
    for (auto value :
         {DayPattern::NightRestThenWork, DayPattern::SplitShift, DayPattern::NoDriving, DayPattern::AcrossMidnight}) {
        if (text == patternName(value)) {
            return value;
        }
    }
    return std::nullopt;
}

ChartTotals totalsOf(const ChartTruth& truth) {
    ChartTotals totals;
    for (const auto& a : truth.activities) {
        switch (a.kind) {
        case 'D':
            totals.availability += a.duration;
            break;
        case 'T':
            totals.work += a.duration;
            break;
        case 'C':
            totals.driving += a.duration;
            break;
        // Every kind other than D, T and C counts as rest, so the four times always add up to the
        // summed durations, 2880 half-minutes for a full day.
        default:
            totals.rest += a.duration;
            break;
        }
        totals.km += a.km;
        totals.conso += a.conso;
    }
    return totals;
}

namespace {

// Puts a backslash before each quote or backslash, so that neither ends nor alters the JSON
// string: A"B is written as "A\"B".
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

} // namespace

std::string truthToJson(const ChartTruth& truth) {
    const ChartTotals totals = totalsOf(truth);
    std::ostringstream out;
    out << "{\n";
    out << "  \"seed\": " << truth.seed << ",\n";
    out << "  \"pattern\": " << quoted(patternName(truth.pattern)) << ",\n";
    out << "  \"difficulty\": " << quoted(difficultyName(truth.difficulty)) << ",\n";
    out << "  \"background\": " << quoted(backgroundName(truth.background)) << ",\n";
    // Written only for the other shapes, so whoever reads the JSON must take a lacking "hole" as
    // the slot.
    if (truth.hole != HoleShape::Slot) {
        out << "  \"hole\": " << (truth.hole == HoleShape::Pear ? "\"pear\"" : "\"round\"") << ",\n";
    }
    out << "  \"file\": " << quoted(truth.frontFile) << ",\n";
    out << "  \"rearFile\": " << quoted(truth.rearFile) << ",\n";
    out << "  \"dpi\": 300,\n";
    out << "  \"rotation\": " << truth.rotation << ",\n";
    out << "  \"centre\": [" << truth.centreX << ", " << truth.centreY << "],\n";
    // Left out when the scan was not enlarged from a coarser image.
    if (truth.traits.sourceDpi > 0) {
        out << "  \"sourceDpi\": " << truth.traits.sourceDpi << ",\n";
    }
    out << "  \"hasConso\": " << (truth.hasConso ? "true" : "false") << ",\n";
    out << "  \"driver\": " << quoted(truth.driverName) << ",\n";
    out << "  \"date\": " << quoted(truth.date) << ",\n";
    out << "  \"registration\": " << quoted(truth.registration) << ",\n";
    out << "  \"odometerStart\": " << truth.odometerStart << ",\n";
    // Derived from the drives: a start of 40000 with drives of 35 and 60 km gives 40095.
    out << "  \"odometerEnd\": " << truth.odometerStart + totals.km << ",\n";
    out << "  \"activities\": [\n";
    for (std::size_t i = 0; i < truth.activities.size(); ++i) {
        const auto& a = truth.activities[i];
        // JSON allows no comma after the last element, so the last activity gets none; an empty
        // list gives an empty array.
        out << "    {\"kind\": \"" << a.kind << "\", \"start\": " << a.start << ", \"duration\": " << a.duration
            << ", \"km\": " << a.km << ", \"conso\": " << a.conso << "}" << (i + 1 < truth.activities.size() ? "," : "")
            << "\n";
    }
    out << "  ],\n";
    out << "  \"totals\": {\"rest\": " << totals.rest << ", \"availability\": " << totals.availability
        << ", \"work\": " << totals.work << ", \"driving\": " << totals.driving << ", \"km\": " << totals.km
        << ", \"conso\": " << totals.conso << "}\n";
    out << "}\n";
    return out.str();
}

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a generated chart scan shows: the ground truth that a reading of the scan is compared with.

// "real" adds, drawn from the seed, the traits of scans of real discs (see RealTraits) to the noise of "noisy".
enum class Difficulty { Clean, Noisy, Hard, Real };
enum class Background { Black, White };
// The centre hole: round with a keyway slot, pear-shaped (its narrow end where the slot would be), or round
// with no key at all.
enum class HoleShape { Slot, Pear, Round };
enum class DayPattern { NightRestThenWork, SplitShift, NoDriving, AcrossMidnight };
enum class RearOrder { None, FrontFirst, RearFirst };

struct ChartActivity {
    char kind = 'R'; // 'R' rest, 'D' availability, 'T' work, 'C' driving
    int start = 0;   // half-minutes from 00:00
    int duration = 0;
    int km = 0;    // driving only: 5 per zig-zag stroke
    int conso = 0; // driving only, litres, when the chart has a consumption trace
};

// What scans of real discs show beside the traces (difficulty "real").
struct RealTraits {
    double holeRadius = 92.0; // the round part of the centre hole
    double holeRagged = 0.0;  // how far its edge wanders, pixels
    bool minuteMarks = false; // a ring of printed 5-minute marks
    int bandSymbols = 0;      // printed symbols just outside the activity band
    int symbolsInBand = 0;    // printed symbols standing in the band's outer part
    double inkSpread = 0.0;   // added to every stroke's width: lighter (< 0) or darker ink
    int sourceDpi = 0;        // made from an image of this resolution, enlarged to the scan's (0: scanned as it is)
    double stretchX = 0.0;    // how much wider than high the scanner draws the disc (a slightly skewed scan)
};

// Everything a scan is made from. The activities are in time order from 00:00 and cover 2880 half-minutes.
struct ChartTruth {
    std::uint64_t seed = 0;
    DayPattern pattern = DayPattern::NightRestThenWork;
    Difficulty difficulty = Difficulty::Clean;
    Background background = Background::Black;
    HoleShape hole = HoleShape::Slot;
    bool hasConso = false;
    int rotation = 0; // dial steps by which the scan shows the disc turned counter-clockwise
    int centreX = 722;
    int centreY = 730;
    RealTraits traits;
    double strokePhase = 0.5; // zig-zag position at 00:00, in strokes; half-integer so turns fall inside drives
    std::vector<ChartActivity> activities;

    // What the driver wrote on the back of the disc.
    std::string driverName;
    std::string date; // dd/mm/yyyy
    std::string registration;
    int odometerStart = 0;

    std::string frontFile; // file names as written, empty when not written
    std::string rearFile;
};

// What to generate. Unset optionals are drawn from the seed.
struct ChartRequest {
    std::uint64_t seed = 1;
    std::optional<DayPattern> pattern;
    Difficulty difficulty = Difficulty::Clean;
    Background background = Background::Black;
    HoleShape hole = HoleShape::Slot;
    bool conso = false;
    // Dial steps, 0..2879. The time reference search never reports less than 10, so a disc turned by
    // less than about 12 steps either way of upright cannot be turned back exactly; the planner's own
    // choice stays within 12..2868.
    std::optional<int> rotation;
    std::optional<int> centreX;
    std::optional<int> centreY;
    std::optional<std::string> driverName;
    std::optional<std::string> date;
    std::optional<std::string> registration;
};

const char* difficultyName(Difficulty value);
const char* backgroundName(Background value);
const char* patternName(DayPattern value);
std::optional<Difficulty> parseDifficulty(const std::string& text);
std::optional<Background> parseBackground(const std::string& text);
std::optional<DayPattern> parsePattern(const std::string& text);

// Day totals of the activities: half-minutes per kind in the order rest, availability, work, driving.
struct ChartTotals {
    int rest = 0;
    int availability = 0;
    int work = 0;
    int driving = 0;
    int km = 0;
    int conso = 0;
};
ChartTotals totalsOf(const ChartTruth& truth);

// The ground-truth file: one JSON object, times in half-minutes.
std::string truthToJson(const ChartTruth& truth);

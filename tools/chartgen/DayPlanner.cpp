#include "DayPlanner.h"

#include "ChartGeometry.h"
#include "Rng.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

struct Segment {
    char kind;
    int minutes;
};

void push(std::vector<Segment>& segments, char kind, int minutes) {
    if (minutes <= 0) {
        return;
    }
    if (!segments.empty() && segments.back().kind == kind) {
        segments.back().minutes += minutes;
    } else {
        segments.push_back({kind, minutes});
    }
}

int totalMinutes(const std::vector<Segment>& segments) {
    int sum = 0;
    for (const auto& s : segments) {
        sum += s.minutes;
    }
    return sum;
}

// One shift of `length` minutes: checks, drives with stops and breaks (a 45-minute break at the latest
// after four and a half hours at the wheel), closing work.
std::vector<Segment> drivingShift(Rng& rng, int length) {
    std::vector<Segment> segments;
    const int closing = rng.range(8, 15);
    push(segments, 'T', rng.range(10, 20));
    int sinceBreak = 0;
    while (length - closing - totalMinutes(segments) >= 6) {
        const int left = length - closing - totalMinutes(segments);
        int drive = std::min(rng.range(25, 110), 270 - sinceBreak);
        drive = std::min(drive, left);
        if (drive >= 6) {
            push(segments, 'C', drive);
            sinceBreak += drive;
        }
        const int after = length - closing - totalMinutes(segments);
        if (after < 6) {
            break;
        }
        if (sinceBreak >= 230 || (sinceBreak >= 120 && rng.chance(0.3))) {
            push(segments, 'R', std::min(after, rng.range(45, 60)));
            sinceBreak = 0;
            continue;
        }
        const double pick = rng.uniform();
        if (pick < 0.45) {
            push(segments, 'T', std::min(after, rng.range(10, 45))); // loading, unloading
        } else if (pick < 0.75) {
            push(segments, 'D', std::min(after, rng.range(15, 50))); // waiting at a customer
        } else if (pick < 0.9) {
            // a short move in the yard, then work
            push(segments, 'T', std::min(after, rng.range(6, 15)));
            const int move = std::min(length - closing - totalMinutes(segments), rng.range(3, 6));
            if (move >= 3) {
                push(segments, 'C', move);
                push(segments, 'T', std::min(length - closing - totalMinutes(segments), rng.range(8, 20)));
            }
        } else {
            push(segments, 'R', std::min(after, rng.range(15, 30)));
        }
    }
    push(segments, 'T', length - totalMinutes(segments));
    return segments;
}

// A day in the yard: work, waiting and a meal break, no driving.
std::vector<Segment> yardShift(Rng& rng, int length) {
    std::vector<Segment> segments;
    bool hadBreak = false;
    while (length - totalMinutes(segments) >= 10) {
        const int left = length - totalMinutes(segments);
        push(segments, 'T', std::min(left, rng.range(30, 110)));
        const int after = length - totalMinutes(segments);
        if (after < 10) {
            break;
        }
        if (!hadBreak && totalMinutes(segments) > length / 3) {
            push(segments, 'R', std::min(after, rng.range(30, 45)));
            hadBreak = true;
        } else {
            push(segments, 'D', std::min(after, rng.range(10, 40)));
        }
    }
    const int left = length - totalMinutes(segments);
    if (left < 5 && !segments.empty()) {
        segments.back().minutes += left; // no scrap of a minute or two at the end
    } else {
        push(segments, 'T', left);
    }
    return segments;
}

struct Placed {
    char kind;
    int start; // half-minutes on the ring, may pass 2880 before wrapping
    int duration;
};

const std::array<const char*, 12> kNames = {"O. BRAMLEY", "R. CALDER",    "T. FENWICK",  "A. MORLAND",
                                            "J. HAWKSBY", "P. ELLERBY",   "S. THWAITE",  "K. ROSEDALE",
                                            "D. GARSTON", "M. LINDQVIST", "N. OAKSHOTT", "H. BECKWITH"};

// A distance reading starts counting at the first drive after the longest rest and takes the trace as
// rising until it has seen it move. So the zig-zag leaves that drive's start upward (from a half-stroke
// position of 0.5 modulo 2); a first stroke downward would be counted as a turn that never happened.
double firstStrokeRisingPhase(const std::vector<ChartActivity>& acts) {
    std::size_t longest = acts.size();
    for (std::size_t i = 0; i < acts.size(); ++i) {
        if (acts[i].kind == 'R' && (longest == acts.size() || acts[i].duration > acts[longest].duration)) {
            longest = i;
        }
    }
    std::size_t first = acts.size();
    for (std::size_t j = 1; longest < acts.size() && j <= acts.size(); ++j) {
        const std::size_t i = (longest + j) % acts.size();
        if (acts[i].kind == 'C') {
            first = i;
            break;
        }
    }
    int strokesBefore = 0;
    for (std::size_t i = 0; i < first && first < acts.size(); ++i) {
        strokesBefore += acts[i].kind == 'C' ? acts[i].km / chartgeo::kKmPerStroke : 0;
    }
    return strokesBefore % 2 == 0 ? 0.5 : 1.5;
}

} // namespace

ChartTruth DayPlanner::plan(const ChartRequest& request) {
    Rng rng(request.seed * 0x2545F4914F6CDD1Dull + 17);
    ChartTruth truth;
    truth.seed = request.seed;
    truth.difficulty = request.difficulty;
    truth.background = request.background;
    truth.hole = request.hole;
    truth.hasConso = request.conso;
    truth.pattern = request.pattern.value_or(static_cast<DayPattern>(rng.range(0, 3)));

    // Shift start in minutes after midnight, and the segments from there on; rest fills the ring.
    int startMinute = 0;
    std::vector<Segment> segments;
    switch (truth.pattern) {
    case DayPattern::NightRestThenWork:
        startMinute = rng.range(300, 450);
        segments = drivingShift(rng, rng.range(540, 720));
        break;
    case DayPattern::SplitShift: {
        startMinute = rng.range(270, 390);
        segments = drivingShift(rng, rng.range(210, 300));
        push(segments, 'R', rng.range(180, 300));
        for (const auto& s : drivingShift(rng, rng.range(210, 300))) {
            push(segments, s.kind, s.minutes);
        }
        break;
    }
    case DayPattern::NoDriving:
        startMinute = rng.range(390, 480);
        segments = yardShift(rng, rng.range(420, 540));
        break;
    case DayPattern::AcrossMidnight: {
        segments = drivingShift(rng, rng.range(480, 600));
        // Midnight falls inside work or waiting in the middle of the shift, never inside a drive, so every
        // drive keeps its whole distance on one side of the chart's ends.
        std::vector<int> stopMiddles;
        int at = 0;
        for (const auto& s : segments) {
            if ((s.kind == 'T' || s.kind == 'D') && at > 120 && s.minutes >= 8) {
                stopMiddles.push_back(at + s.minutes / 2);
            }
            at += s.minutes;
        }
        const int midnightAt = stopMiddles.empty() ? 0 : stopMiddles[rng.range(0, int(stopMiddles.size()) - 1)];
        startMinute = (1440 - midnightAt) % 1440;
        break;
    }
    }
    push(segments, 'R', 1440 - totalMinutes(segments));

    std::vector<Placed> ring;
    int at = startMinute * 2;
    for (const auto& s : segments) {
        ring.push_back({s.kind, at, s.minutes * 2});
        at += s.minutes * 2;
    }

    // Cut at 00:00 and order from there.
    std::vector<ChartActivity> acts;
    for (const auto& p : ring) {
        int start = p.start % chartgeo::kSteps;
        int left = p.duration;
        while (left > 0) {
            const int piece = std::min(left, chartgeo::kSteps - start);
            acts.push_back({p.kind, start, piece, 0, 0});
            left -= piece;
            start = 0;
        }
    }
    std::sort(acts.begin(), acts.end(), [](const auto& a, const auto& b) { return a.start < b.start; });

    // Distances and consumption of each drive.
    for (auto& a : acts) {
        if (a.kind != 'C') {
            continue;
        }
        const double speed = rng.real(40.0, 85.0); // km/h
        int strokes = static_cast<int>(std::lround(a.duration / 120.0 * speed / chartgeo::kKmPerStroke));
        strokes = std::min(strokes, a.duration / kMinStrokeSpacing);
        a.km = strokes * chartgeo::kKmPerStroke;
        if (truth.hasConso) {
            const double litres = a.km * rng.real(0.26, 0.36);
            int teeth = static_cast<int>(std::lround(litres / chartgeo::kLitresPerTooth));
            teeth = std::min(teeth, a.duration / kMinToothSpacing);
            a.conso = teeth * chartgeo::kLitresPerTooth;
        }
    }
    truth.activities = std::move(acts);
    truth.strokePhase = firstStrokeRisingPhase(truth.activities);

    // Turn and place the disc; rotations below 12 steps are avoided because the time reference search
    // never reports less than 10.
    truth.rotation = request.rotation.value_or(rng.range(12, 2868));
    truth.centreX = request.centreX.value_or(rng.range(716, 730));
    truth.centreY = request.centreY.value_or(rng.range(722, 738));
    if (truth.difficulty == Difficulty::Real) {
        // Drawn apart from the plan, so that a real-trait scan shows the same day as its noisy twin.
        Rng traits(request.seed * 0x9E3779B97F4A7C15ull + 29);
        truth.traits.holeRadius = traits.real(84.0, 100.0);
        truth.traits.holeRagged = traits.real(0.0, 2.5);
        truth.traits.minuteMarks = true;
        truth.traits.bandSymbols = traits.range(0, 6);
        truth.traits.inkSpread = traits.real(-0.4, 0.4);
        truth.traits.symbolsInBand = traits.range(0, 3);
        // One scan in four comes from a 90 dpi image; every scanner draws a little wider or narrower than high.
        truth.traits.sourceDpi = traits.range(0, 3) == 0 ? 90 : 0;
        truth.traits.stretchX = traits.real(-0.0015, 0.0015);
    }

    truth.driverName = request.driverName.value_or(kNames[rng.range(0, int(kNames.size()) - 1)]);
    if (request.date) {
        truth.date = *request.date;
    } else {
        // One draw a statement, so that every compiler draws them in this order (the last field first).
        const int month = rng.range(1, 12);
        const int day = rng.range(1, 28);
        char text[16];
        std::snprintf(text, sizeof text, "%02d/%02d/2026", day, month);
        truth.date = text;
    }
    if (request.registration) {
        truth.registration = *request.registration;
    } else {
        // Drawn from the last character to the first, one a statement (see the date).
        const char f = static_cast<char>('A' + rng.range(0, 25));
        const char e = static_cast<char>('A' + rng.range(0, 25));
        const char d = static_cast<char>('A' + rng.range(0, 25));
        const int age = rng.range(10, 74);
        const char b = static_cast<char>('A' + rng.range(0, 25));
        const char a = static_cast<char>('A' + rng.range(0, 25));
        char text[16];
        std::snprintf(text, sizeof text, "%c%c%02d %c%c%c", a, b, age, d, e, f);
        truth.registration = text;
    }
    truth.odometerStart = rng.range(40000, 890000);
    return truth;
}

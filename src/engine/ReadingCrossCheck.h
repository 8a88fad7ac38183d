#pragma once

#include "engine/PixelPoint.h"
#include "engine/TMemImage.h"

class DialTables;

// What the cues beside the hole and the keyway say about the centre and the time reference a reading
// found: the disc's outer edge (where the lid shows dark around the paper) for the centre, the printed
// minute marks or hour ticks for the time at 9 o'clock.
struct CrossCheck {
    bool ran = false;
    bool edgeFound = false;
    double edgeDistance = 0; // pixels between the centre read and the centre of the disc's edge
    PixelPoint edgeCentre{}; // the centre of the disc's edge, when found
    bool centreDisagrees = false;
    bool centreFromEdge = false; // the hole's centre disagreed and the reading was made around the edge's
    int markPeriod = 0;          // dial steps between the marks whose ring was found; 0 when none was
    double markError = 0;        // dial steps between the time read and the marks' phase
    bool timeConfirmed = false;
    bool timeDisagrees = false;
    // Dial steps to add to the time read: where the edge (or, on a light lid, the hour ticks) confirms the
    // centre and clear minute marks put the time a few minutes off, the keyway line was read off by those
    // minutes (not by hours, which a right centre does not give), and the marks give the time. 0 otherwise.
    int correction = 0;
    // The hour ticks agree with the corrected time: two printed rings give it, and the ticks chose the marks'
    // period (a correction of more than half a period is then no guess).
    bool correctionConfirmed = false;
    bool correctionFromTicks = false; // no minute marks showed: the hour ticks alone set the time
};

struct CrossCheckLimits {
    double centre = 5.0;       // pixels between the two centres beyond which they disagree
    double minuteMarks = 1.6;  // dial steps off the 5-minute marks' phase beyond which the time disagrees
    double hourTicks = 3.0;    // ... off the hour ticks' phase
    double clearMarks = 100.0; // ring strength from which the minute marks may correct the time
    int ticksReach = 20;       // dial steps (10 minutes) within which the hour ticks may set the time
};

// Runs the cues on the whole scan (ink set), around the centre and with the time at 9 o'clock the reading
// found.
CrossCheck CrossCheckReading(const TMemImage& scan, const DialTables& dial, PixelPoint centre, int offset,
                             const CrossCheckLimits& limits = {});

// Whether the ring of hour ticks shows and puts the time at 9 o'clock within the limit of `offset`. The ticks
// repeat every 30 minutes, so they tell a key read hours off from the right one where the minute marks cannot.
bool HourTicksAgree(const TMemImage& scan, const DialTables& dial, PixelPoint centre, int offset,
                    const CrossCheckLimits& limits = {});

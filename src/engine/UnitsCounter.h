#pragma once

#include "engine/ConsoCounter.h"

#include <vector>

class MonoBitmap;
struct TimeReferenceState;

// The reader of the time reference search: finds the dial angle of the keyway slot on a full scan. The slot
// is the only place near the hole where a run of trace points reaches from radius 80 to 160, on the lines
// the slot covers; the mean of those lines is the angle the disc is turned by.
class UnitsCounter : public ConsoCounter {
public:
    UnitsCounter(std::int16_t* thickness, const Thresholds& thresholds, std::int32_t steps, std::int16_t* edge);

    std::uint32_t TraceColour(const TActivite& activity) const override;

    // Up to six attempts, switching the scanner profile from the second on and accepting shorter runs from
    // the third; sets state.result (at least 10), state.found and state.attempt, and may switch the state's
    // profile and marker. Line k points k x 2 pi / 2880 counter-clockwise from 3 o'clock around the geometry's
    // centre. With `marks` (a copy of the picture to show), the result line and the outer ring's ticks are
    // drawn there; the searched picture is never drawn on.
    void FindTimeReference(const MonoBitmap& picture, const ReadingGeometry& geometry, TimeReferenceState& state,
                           bool lastTry, MonoBitmap* marks = nullptr);

private:
    // The slot lines' points around (cx, cy), read once per search: every attempt reads the same points.
    void readSlotLines(const MonoBitmap& picture, int cx, int cy);
    void sampleSlotLines(const MonoBitmap& picture, int cx, int cy, bool traceWhenSet, int attempt, int& marker);
    void sampleOuterRing(const MonoBitmap& picture, int cx, int cy, bool traceWhenSet, int& result, MonoBitmap* marks);

    std::vector<DialLines::Bits> m_slotLines; // set points of radii 80..160 per line, for m_slotLinesOf
    struct {
        const MonoBitmap* picture = nullptr;
        int cx = 0;
        int cy = 0;
    } m_slotLinesOf;
};

// The mean of a list of candidate dial angles (0..2879), for the time reference search.
// A list of `limit` angles or more (300 on the last try, 200 otherwise) is refused with 0, and one of 200 to
// 299 also sets manyAngles. Angles on both sides of 0 are unwrapped first, unless more than five lie well
// away from 0 and they outnumber those near it. Angles more than 100 from the mean are dropped; count
// becomes the number kept, and the mean of those (1 in place of 0) is returned; 0 when none is left.
int MeanAngle(const std::int32_t* angles, std::int32_t& count, bool lastTry, bool& manyAngles);

#pragma once

#include "engine/PixelPoint.h"
#include "engine/TMemImage.h"

class DialTables;

// A ring of printed marks that repeat around the disc (the minute marks every 5 minutes, the hour ticks),
// found by how strongly the ink on each circle gathers at one phase of the repeat. The marks are printed
// at whole multiples of their repeat from midnight, so where the ring shows, its phase gives the time that
// lies at 9 o'clock to a fraction of a dial step, modulo the repeat; and the ring only gathers when the
// centre it is sampled around is right within a few pixels.
struct MarkRing {
    bool found = false;  // a ring gathers clearly above what scattered ink gives
    int radius = 0;      // the middle of the radii that gather best
    double strength = 0; // how far the ring stands above scattered ink (0 for none; about 1 for noise)
    double phase = 0;    // dial step of the first mark, in [0, period)
};

struct MarkRingSearch {
    int period = 10;     // dial steps between two marks
    int innerRadius = 0; // radii searched
    int outerRadius = 0;
    int radiusStep = 2;
    int ringWidth = 3;         // neighbouring radii taken together (a mark is a short radial line)
    double minStrength = 40.0; // a ring weaker than this is not found (the back of a disc gives 5-35)
};

MarkRing FindMarkRing(const TMemImage& image, const DialTables& dial, PixelPoint centre, const MarkRingSearch& search);

// How far, in dial steps within (-period/2, period/2], the phase of the ring lies from where marks printed
// at multiples of the period fall when `offset` is the time at 9 o'clock.
double MarkPhaseError(const MarkRing& ring, double offset, int period);

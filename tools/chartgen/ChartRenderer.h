#pragma once

#include "ChartTruth.h"

#include "engine/MonoBitmap.h"

#include <vector>

// Draws the scan of a chart from its ground truth: 1445 x 1461 pixels at 300 dpi, palette 0 black and
// 1 white. The disc's unturned ("canonical") orientation has the keyway slot at 3 o'clock and 00:00 at
// 9 o'clock with the dial running clockwise; the scan shows it turned counter-clockwise by the truth's
// rotation, about the truth's centre.
class ChartRenderer {
public:
    static MonoBitmap renderFront(const ChartTruth& truth);
    // The back of the same disc: the mirrored hole and slot, a printed form and the driver's writing.
    static MonoBitmap renderRear(const ChartTruth& truth);

    // The zig-zag position (in strokes) at the start and end of every half-minute: constant outside
    // drives, km / 5 strokes spread evenly over each drive.
    static void strokePositions(const ChartTruth& truth, std::vector<double>& atStart, std::vector<double>& atEnd);
    // Radius of the distance line's centre for a zig-zag position.
    static double distanceRadius(double strokePosition);
    // Time (half-minutes, fractional) of every consumption tooth's tip.
    static std::vector<double> toothTimes(const ChartTruth& truth);
};

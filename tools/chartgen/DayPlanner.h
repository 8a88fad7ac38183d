#pragma once

#include "ChartTruth.h"

// Invents a plausible driver's day for a seed: the activities with their distances and consumption, the
// disc's turn and centre in the scan, and what the driver wrote on the back.
class DayPlanner {
public:
    static ChartTruth plan(const ChartRequest& request);

    // Shortest time per zig-zag stroke and per consumption tooth the planner allows, in half-minutes, so
    // that a reader's turn and peak detection (a few half-minutes apart) always sees them separately.
    static constexpr int kMinStrokeSpacing = 7;
    static constexpr int kMinToothSpacing = 12;
};

#pragma once

#include <cstdint>

// Where the ring of activities sits on the chart picture and how fine it is. The chart window fills it
// when it enters modification mode; the ring keeps its own copy.
struct OverlayGeometry {
    std::int32_t cx = 472; // disc centre, chart-bitmap pixels
    std::int32_t cy = 472;
    float xs = 1.0f; // display scale: picture pixels per bitmap pixel
    float ys = 1.0f;
    std::int16_t outerRadius = 472; // R1
    std::int16_t innerRadius = 442; // R2
    std::int16_t unitsPerTurn = 2880;
    std::int16_t minDuration = 1; // half-minutes; shorter activities are absorbed by their successor
    std::int16_t drawingMode = 0;
    float pixelAngle = 0.0f; // radians one pixel subtends on the outer circle
    std::uint16_t timeOffset = 0;
};

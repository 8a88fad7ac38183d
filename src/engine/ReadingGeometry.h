#pragma once

#include "activities/HalfMinutes.h"

#include <cstdint>

// The record of centre, display scale, radii, step count and time offset that the trace readers and the
// overlay share (36 bytes, in the layout a reader copies).
struct ReadingGeometry {
    std::uint32_t cx = 0;
    std::uint32_t cy = 0;
    float scaleX = 0;
    float scaleY = 0;
    std::int16_t outerRadius = 0;
    std::int16_t innerRadius = 0;
    std::int16_t steps = kHalfMinutesPerDay;
    std::int16_t consoStepFlag = 0;  // 1 for a 5-unit stroke, 0 for a 2-unit stroke
    std::int16_t consoThreshold = 0; // the tachograph type's "Conso" value
    std::uint8_t reserved1[6] = {};
    std::uint16_t timeOffset = 0;
    std::uint8_t reserved2[2] = {};
};
static_assert(sizeof(ReadingGeometry) == 36);

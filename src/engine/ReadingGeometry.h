#pragma once

#include <cstdint>

#include "engine/DialTables.h"

// Where and how a trace reader samples the disc: the centre in the sampled picture, the band between the
// inner and outer radius, the number of dial positions, and the time offset that turns a time into a dial
// position. The display scale is carried for the overlay. The consumption fields are used by the
// consumption reader only.
struct ReadingGeometry {
    std::uint32_t cx = 0;
    std::uint32_t cy = 0;
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    std::int16_t outerRadius = 0;
    std::int16_t innerRadius = 0;
    std::int16_t steps = 2880;
    // 1: one consumption stroke stands for 5 units, 0: for 2 units.
    std::int16_t consoStepFlag = 0;
    // Smallest consumption trace thickness (pixels) that counts as a peak.
    std::int16_t consoThreshold = 0;
    std::uint16_t timeOffset = 0;
};

// The dial trigonometry tables the trace readers use, filled once on first use.
const DialTables& readerDialTables();

#pragma once

#include <cmath>
#include <cstdint>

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

// The dial trigonometry tables: cos and sin of (1440 - i) * 2 pi / 2880 as 32-bit floats, so that position 0
// points to 9 o'clock and positions run clockwise on the picture. Filled once, on first use.
class DialTrig {
public:
    static constexpr int kSteps = 2880;

    static const DialTrig& instance();

    float cosAt(int i) const { return m_cos[i]; }
    float sinAt(int i) const { return m_sin[i]; }

    // The point of dial position i (0..2879) at radius r around (cx, cy), y downwards; rounding to nearest,
    // ties to even. The product is taken in double, so it is exact before the rounding.
    int pointX(int cx, int i, int r) const {
        return cx + static_cast<int>(std::nearbyint(static_cast<double>(r) * static_cast<double>(m_cos[i])));
    }
    int pointY(int cy, int i, int r) const {
        return cy - static_cast<int>(std::nearbyint(static_cast<double>(r) * static_cast<double>(m_sin[i])));
    }

private:
    DialTrig();

    float m_cos[kSteps];
    float m_sin[kSteps];
};

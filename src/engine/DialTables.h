#pragma once

#include "activities/HalfMinutes.h"

#include <array>
#include <cmath>
#include <cstdint>

// The dial trigonometry tables: cosine and sine of (1440 - i) * 2 pi / 2880 for the 2880 dial positions,
// as 32-bit floats. Position 0 points left (9 o'clock) and positions run clockwise on the picture.
class DialTables {
public:
    static constexpr int kSteps = kHalfMinutesPerDay;

    DialTables();

    float cosAt(int i) const { return m_cos[static_cast<std::size_t>(i)]; }
    float sinAt(int i) const { return m_sin[static_cast<std::size_t>(i)]; }

    // The point of dial position i at radius r around (cx, cy): (cx + round(r cos i), cy - round(r sin i)),
    // rounded to nearest with ties to even.
    int pointX(int cx, int r, int i) const {
        return cx + static_cast<int>(std::lrint(r * static_cast<double>(cosAt(i))));
    }
    int pointY(int cy, int r, int i) const {
        return cy - static_cast<int>(std::lrint(r * static_cast<double>(sinAt(i))));
    }

    const std::array<float, kSteps>& cosTable() const { return m_cos; }
    const std::array<float, kSteps>& sinTable() const { return m_sin; }

private:
    std::array<float, kSteps> m_cos{};
    std::array<float, kSteps> m_sin{};
};

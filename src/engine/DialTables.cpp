/*
 * Computes each position's angle in double, then stores floats; position 720 gives pi/2, the top.
 */
#include "engine/DialTables.h"

#include <numbers>

DialTables::DialTables() {
    for (int i = 0; i < kSteps; ++i) {
        const double angle = (1440 - i) * 2.0 * std::numbers::pi / kSteps;
        m_cos[static_cast<std::size_t>(i)] = static_cast<float>(std::cos(angle));
        m_sin[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(angle));
    }
}

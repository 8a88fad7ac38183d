#include "engine/ReadingGeometry.h"

#include <numbers>

DialTrig::DialTrig() {
    for (int i = 0; i < kSteps; ++i) {
        const double angle = static_cast<double>(1440 - i) * 2.0 * std::numbers::pi / kSteps;
        m_cos[i] = static_cast<float>(std::cos(angle));
        m_sin[i] = static_cast<float>(std::sin(angle));
    }
}

const DialTrig& DialTrig::instance() {
    static const DialTrig tables;
    return tables;
}

/*
 * Converts pixel lengths to settings units and back, rounding to whole numbers: at 300 dpi, 334
 * becomes 2828, then 334 again.
 */
#include "ChartGeometry.h"

#include <cmath>

namespace chartgeo {

int settingsLengthFor(int pixels, int dpi) {
    return static_cast<int>(std::nearbyint(pixels * 2.54 / dpi * 1000.0));
}

int pixelsForSettingsLength(int stored, int dpi) {
    const float quotient = static_cast<float>(stored) / 1000.0f;
    return static_cast<int>(std::nearbyint(static_cast<double>(quotient) / 2.54 * dpi));
}

} // namespace chartgeo

/*
 * Converts between times, dial positions, angles and picture pixels for the ring of activities. A
 * time becomes a position by adding the chart's time offset modulo a full turn, and positions
 * become angles with 0 at the left, running clockwise on screen. Mouse points take the reverse way
 * through positionAt and timeOfPosition. The geometry is copied on construction, so later changes
 * to the source do not reach it.
 */
#include "view/overlay/RingGeometry.h"

#include "view/DialPosition.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

int roundInt(double v) {
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

RingGeometry::RingGeometry(const OverlayGeometry& geometry) : m_values(geometry) {
    const float n = m_values.unitsPerTurn;
    m_unitsPerRadian = n / kTwoPi;
    // Replaces the copied pixelAngle with a full turn divided by the perimeter of the square
    // inscribed in the outer circle. Radius 472 at scale 1 gives a side of about 666.5 pixels and
    // an angle of about 0.00236.
    const double side = std::cos(std::numbers::pi / 4) * 2 * m_values.outerRadius * m_values.xs - 1;
    m_values.pixelAngle = static_cast<float>(2 * std::numbers::pi / (4 * side));
}

std::int32_t RingGeometry::positionOfTime(std::int32_t t) const {
    const int n = m_values.unitsPerTurn;
    // With offset 100, time 2800 lands on position 20, and timeOfPosition turns 20 back into 2800.
    // The second remainder keeps negative times in range.
    return ((t + m_values.timeOffset) % n + n) % n;
}

std::int32_t RingGeometry::timeOfPosition(std::int32_t p) const {
    const int n = m_values.unitsPerTurn;
    return ((p + n - m_values.timeOffset) % n + n) % n;
}

std::int32_t RingGeometry::positionAt(int x, int y) const {
    return PositionFromPoint(x, y, m_values.unitsPerTurn, m_values.cx, m_values.cy, m_values.xs, m_values.ys);
}

std::int32_t RingGeometry::timeAt(int x, int y) const {
    return timeOfPosition(positionAt(x, y));
}

void RingGeometry::pointOfTime(std::int32_t t, double radius, int& x, int& y) const {
    const double p = positionOfTime(t);
    // Position 0 gives pi, the left, and 720 of 2880 gives pi / 2, the top, because the sine is
    // subtracted from a y that grows downwards.
    double theta = std::numbers::pi - 2 * std::numbers::pi * p / m_values.unitsPerTurn;
    if (theta < 0) {
        theta += 2 * std::numbers::pi;
    }
    x = roundInt((m_values.cx + radius * std::cos(theta)) * m_values.xs);
    y = roundInt((m_values.cy - radius * std::sin(theta)) * m_values.ys);
}

float RingGeometry::angleOfTime(std::int32_t t) const {
    float theta = std::numbers::pi_v<float> -
                  kTwoPi * static_cast<float>(positionOfTime(t)) / static_cast<float>(m_values.unitsPerTurn);
    // Keeps the angle from going negative: position 2160 gives -pi / 2, which becomes 3 pi / 2,
    // the bottom.
    if (theta < 0) {
        theta += kTwoPi;
    }
    return theta;
}

void RingGeometry::box(int r, int& left, int& top, int& right, int& bottom) const {
    left = roundInt((m_values.cx - r) * static_cast<double>(m_values.xs));
    top = roundInt((m_values.cy - r) * static_cast<double>(m_values.ys));
    right = roundInt((m_values.cx + r) * static_cast<double>(m_values.xs));
    bottom = roundInt((m_values.cy + r) * static_cast<double>(m_values.ys));
}

// Takes a position, not a time, so the offset must already be applied. The half turn added here
// and the added sine give the same direction as pointOfTime: 720 points to the top. The end is
// rounded in bitmap pixels and truncated after scaling, so it can differ by a pixel from
// pointOfTime.
void RingGeometry::radiusLine(int p, int& x1, int& y1, int& x2, int& y2) const {
    const float phi = (static_cast<float>(p) + static_cast<float>(m_values.unitsPerTurn) / 2.0f) / m_unitsPerRadian;
    const int ex = roundInt(std::cos(phi) * m_values.outerRadius) + m_values.cx;
    const int ey = roundInt(std::sin(phi) * m_values.outerRadius) + m_values.cy;
    const auto sx = [this](int v) { return static_cast<int>(std::trunc(v * static_cast<double>(m_values.xs))); };
    const auto sy = [this](int v) { return static_cast<int>(std::trunc(v * static_cast<double>(m_values.ys))); };
    x1 = sx(m_values.cx);
    y1 = sy(m_values.cy);
    x2 = sx(ex);
    y2 = sy(ey);
}

OverlayCursor RingGeometry::cursorForPosition(int p, int n) {
    // Sectors are an eighth of a turn wide, centred on the axes and diagonals. For n = 2880, b is
    // 180: position 0 at the left moves vertically along the ring, and 720 at the top moves
    // sideways.
    const int b = n / 16;
    if (p < b || p >= 15 * b || (p >= 7 * b && p < 9 * b)) {
        return OverlayCursor::SizeNS;
    }
    if ((p >= b && p < 3 * b) || (p >= 9 * b && p < 11 * b)) {
        return OverlayCursor::SizeNESW;
    }
    if ((p >= 3 * b && p < 5 * b) || (p >= 11 * b && p < 13 * b)) {
        return OverlayCursor::SizeWE;
    }
    return OverlayCursor::SizeNWSE;
}

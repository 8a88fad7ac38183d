#pragma once

#include "view/overlay/OverlayGeometry.h"
#include "view/overlay/OverlayHost.h"

#include <cstdint>

// The ring's place on the chart picture: dial positions and times, picture points, sector boxes and the
// resize cursor that goes with a dial position. It holds the ring's copy of the geometry.
class RingGeometry {
public:
    // Completes the geometry with the angle one picture pixel subtends on the outer circle.
    explicit RingGeometry(const OverlayGeometry& geometry);

    const OverlayGeometry& values() const { return m_values; }
    int unitsPerTurn() const { return m_values.unitsPerTurn; }
    void setMinDuration(int halfMinutes) { m_values.minDuration = static_cast<std::int16_t>(halfMinutes); }

    std::int32_t positionOfTime(std::int32_t t) const;
    std::int32_t timeOfPosition(std::int32_t p) const;
    // The dial position under a picture point.
    std::int32_t positionAt(int x, int y) const;
    // The time under a picture point.
    std::int32_t timeAt(int x, int y) const;
    // The picture point of a time at a radius (bitmap pixels).
    void pointOfTime(std::int32_t t, double radius, int& x, int& y) const;
    // The screen angle of a time, radians in [0, 2 pi): 0 at 3 o'clock, counter-clockwise.
    float angleOfTime(std::int32_t t) const;
    // The picture box of the circle of radius r around the centre.
    void box(int r, int& left, int& top, int& right, int& bottom) const;
    // The picture end points of the radius at dial position p (the line a dragged boundary shows).
    void radiusLine(int p, int& x1, int& y1, int& x2, int& y2) const;
    // The resize cursor for dial position p of n: it points across the boundary at that position.
    static OverlayCursor cursorForPosition(int p, int n);

private:
    OverlayGeometry m_values;
    float m_unitsPerRadian = 0.0f;
};

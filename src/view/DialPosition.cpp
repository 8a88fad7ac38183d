/*
 * Converts a picture point to chart pixels relative to the centre, then its angle to a position;
 * the centre itself gives 0.
 */
#include "view/DialPosition.h"

#include <cmath>
#include <numbers>

int PositionFromPoint(int x, int y, int n, int cx, int cy, float xs, float ys) {
    constexpr double pi = std::numbers::pi;
    const int dx = static_cast<int>(std::trunc(x / static_cast<double>(xs))) - cx;
    const int dy = static_cast<int>(std::trunc(y / static_cast<double>(ys))) - cy;
    if (dx == 0 && dy == 0) {
        return 0;
    }
    // Avoids dividing by zero: straight above gives n / 4, straight below 3n / 4.
    if (dx == 0) {
        const double sign = dy > 0 ? 1.0 : -1.0;
        return static_cast<int>(std::trunc(((sign + 1) * pi / 2 + pi / 2) * n / (2 * pi)));
    }
    const double sign = dx > 0 ? 1.0 : -1.0;
    // Right of the centre gives n / 2; straight left gives a full n, which the remainder turns
    // into 0.
    const double turn = (std::atan(static_cast<double>(dy) / dx) + (1 - sign) * pi / 2 + pi) * n / (2 * pi);
    return static_cast<int>(std::trunc(turn)) % n;
}

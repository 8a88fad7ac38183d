/*
 * Sizes the pixel buffer and draws lines by integer error stepping, leaving the clipping of each
 * point to setPixel.
 */
#include "engine/RgbRaster.h"

#include <cstdlib>
#include <stdexcept>

RgbRaster::RgbRaster(int width, int height, std::uint32_t fill) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("RgbRaster: negative side");
    }
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

void RgbRaster::resize(int width, int height) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("RgbRaster: negative side");
    }
    m_width = width;
    m_height = height;
    // Words keep their index in the buffer, not their x and y, when the width changes.
    m_pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

void RgbRaster::drawLine(int x0, int y0, int x1, int y1, std::uint32_t argb) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        setPixel(x0, y0, argb);
        if (x0 == x1 && y0 == y1) {
            break;
        }
        // Both tests use the error from before the step, so x and y can move together: (0,0) to
        // (3,1) sets (0,0), (1,0), (2,1) and (3,1).
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

#include "InkCanvas.h"

#include <algorithm>
#include <cmath>

InkCanvas::InkCanvas(int width, int height)
    : m_width(width), m_height(height), m_ink(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

bool InkCanvas::ink(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return false;
    }
    return m_ink[static_cast<std::size_t>(y) * m_width + x] != 0;
}

void InkCanvas::set(int x, int y, bool ink) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    m_ink[static_cast<std::size_t>(y) * m_width + x] = ink ? 1 : 0;
}

void InkCanvas::fillDisc(double x, double y, double radius, bool ink) {
    fillCapsule(x, y, x, y, radius, ink);
}

void InkCanvas::fillCapsule(double x0, double y0, double x1, double y1, double halfWidth, bool ink) {
    const int left = std::max(0, static_cast<int>(std::floor(std::min(x0, x1) - halfWidth)));
    const int right = std::min(m_width - 1, static_cast<int>(std::ceil(std::max(x0, x1) + halfWidth)));
    const int top = std::max(0, static_cast<int>(std::floor(std::min(y0, y1) - halfWidth)));
    const int bottom = std::min(m_height - 1, static_cast<int>(std::ceil(std::max(y0, y1) + halfWidth)));
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double length2 = dx * dx + dy * dy;
    const double limit2 = halfWidth * halfWidth;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            double t = 0.0;
            if (length2 > 0.0) {
                t = std::clamp(((x - x0) * dx + (y - y0) * dy) / length2, 0.0, 1.0);
            }
            const double ex = x0 + t * dx - x;
            const double ey = y0 + t * dy - y;
            if (ex * ex + ey * ey <= limit2) {
                m_ink[static_cast<std::size_t>(y) * m_width + x] = ink ? 1 : 0;
            }
        }
    }
}

MonoBitmap InkCanvas::toBitmap(int dpi) const {
    MonoBitmap bitmap(m_width, m_height, false);
    bitmap.setDotsPerInch(dpi);
    for (int y = 0; y < m_height; ++y) {
        std::uint8_t* row = bitmap.topRow(y);
        const std::uint8_t* inkRow = m_ink.data() + static_cast<std::size_t>(y) * m_width;
        for (int x = 0; x < m_width; ++x) {
            if (inkRow[x] == 0) {
                row[x >> 3] = static_cast<std::uint8_t>(row[x >> 3] | (0x80 >> (x & 7)));
            }
        }
    }
    return bitmap;
}

/*
 * Reads 1-bit pictures through MonoView and draws on 32-bit rasters through RgbCanvas, both over
 * memory they do not own. MonoView::of reduces the palette to two flags, so a lookup needs no
 * colour test. Canvas lines go through line and plot, where each pixel of the pen's square is
 * clipped on its own.
 */
#include "engine/TraceCanvas.h"

#include <cstdlib>

#include "engine/MonoBitmap.h"

// Without a top row the size becomes 0, so isSet rejects every point before it touches the
// pointer.
MonoView::MonoView(const std::uint8_t* topRow, std::ptrdiff_t stride, int width, int height)
    : m_top(topRow), m_stride(stride), m_width(topRow ? width : 0), m_height(topRow ? height : 0) {}

MonoView MonoView::of(const MonoBitmap& bitmap) {
    if (bitmap.isEmpty()) {
        return {};
    }
    // The stride is negative because the rows are stored bottom-up: each lower row lies rowSize
    // bytes earlier in memory.
    MonoView view(bitmap.topRow(0), -static_cast<std::ptrdiff_t>(bitmap.rowSize()), bitmap.width(), bitmap.height());
    view.m_setFor[0] = (bitmap.paletteColour(0) & 0xFF0000u) != 0;
    view.m_setFor[1] = (bitmap.paletteColour(1) & 0xFF0000u) != 0;
    return view;
}

RgbCanvas::RgbCanvas(std::uint32_t* pixels, int width, int height, std::ptrdiff_t stridePixels)
    : m_pixels(pixels), m_width(pixels ? width : 0), m_height(pixels ? height : 0), m_stride(stridePixels) {}

void RgbCanvas::lineTo(int x, int y) {
    line(m_penX, m_penY, x, y);
    m_penX = x;
    m_penY = y;
}

void RgbCanvas::drawLineKeepPen(int x0, int y0, int x1, int y1) {
    line(x0, y0, x1, y1);
}

std::uint32_t RgbCanvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return 0;
    }
    const std::uint32_t rgb = m_pixels[static_cast<std::ptrdiff_t>(y) * m_stride + x];
    // Swaps red and blue and drops alpha: 0xFF102030 becomes 0x00302010.
    return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}

void RgbCanvas::setPixel(int x, int y, std::uint32_t colour) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    m_pixels[static_cast<std::ptrdiff_t>(y) * m_stride + x] = toRgb(colour);
}

void RgbCanvas::plot(int x, int y) {
    // A wide pen covers a square around the point.
    const int lo = -(m_penWidth - 1) / 2;
    // Division truncates towards zero, so width 3 spans -1 to 1, while width 4 spans -1 to 2, one
    // pixel further right and down.
    const int hi = lo + m_penWidth - 1;
    for (int dy = lo; dy <= hi; ++dy) {
        const int py = y + dy;
        if (py < 0 || py >= m_height) {
            continue;
        }
        for (int dx = lo; dx <= hi; ++dx) {
            const int px = x + dx;
            if (px >= 0 && px < m_width) {
                m_pixels[static_cast<std::ptrdiff_t>(py) * m_stride + px] = m_penRgb;
            }
        }
    }
}

void RgbCanvas::line(int x0, int y0, int x1, int y1) {
    if (m_pixels == nullptr) {
        return;
    }
    // Bresenham, end point left out.
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0;
    int y = y0;
    // One pass may step x, y or both: (0,0) to (4,2) plots (0,0), (1,1), (2,1), (3,2). Equal end
    // points draw nothing.
    while (x != x1 || y != y1) {
        plot(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

/*
 * Draws shapes on a grid of one byte per pixel, 1 for ink and 0 for blank, and packs the result
 * into a one-bit bitmap. Shapes are clipped to the grid, so they may lie partly or wholly outside
 * it. Drawing changes the canvas in place, while resampling and packing leave it untouched and
 * return a new object; a resampled canvas must therefore be the one that is packed.
 */
#include "InkCanvas.h"

#include <algorithm>
#include <cmath>

InkCanvas::InkCanvas(int width, int height)
    : m_width(width), m_height(height), m_ink(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

// Outside the grid reads as blank; resampled relies on this when its stretch maps a column past
// the drawing's side.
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

// Sets every pixel within halfWidth of the segment, which gives round ends; ink false erases the
// same shape.
void InkCanvas::fillCapsule(double x0, double y0, double x1, double y1, double halfWidth, bool ink) {
    // Clipping the bounding box to the grid is what allows the unchecked write to m_ink below.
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
            // t is the nearest point's place along the segment, clamped to its ends. From (0,0) to
            // (10,0) with half-width 2, pixel (11,1) clamps to t = 1 and has squared distance 2,
            // within 4, so it is set; (12,1) has 5 and is not. When both ends coincide t stays 0,
            // which avoids a division by zero and gives a disc.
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
                // Blank pixels become 1 bits, the leftmost pixel in the highest bit: x = 10 sets
                // 0x20 in byte 1.
                row[x >> 3] = static_cast<std::uint8_t>(row[x >> 3] | (0x80 >> (x & 7)));
            }
        }
    }
    return bitmap;
}

namespace {
// Grey taken as ink from this share of dark, as scans are made line art (below grey 140 of 255).
constexpr double kInkFrom = 0.45;
} // namespace

InkCanvas InkCanvas::resampled(int dpi, int sourceDpi, double centreX, double stretchX) const {
    InkCanvas out(m_width, m_height);
    if (sourceDpi <= 0) {
        // Scanned as it is: each pixel takes the drawing's pixel under it, so strokes keep their widths.
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                // Works backwards from the output pixel, so no output column is left unfilled.
                // With centreX 722 and stretchX 0.0015, column 1322 reads column 1321.
                const auto sx = static_cast<int>(std::floor(centreX + (x + 0.5 - centreX) / (1.0 + stretchX)));
                out.m_ink[static_cast<std::size_t>(y) * m_width + x] = ink(sx, y) ? 1 : 0;
            }
        }
        return out;
    }
    // From 90 to 300 dpi this is 0.3, so a small pixel spans about 3.3 drawing pixels each way.
    const double scale = static_cast<double>(sourceDpi) / dpi;
    // The small image: each of its pixels the share of ink over the drawing's pixels whose centres it holds.
    const int lowWidth = static_cast<int>(std::ceil(m_width * scale));
    const int lowHeight = static_cast<int>(std::ceil(m_height * scale));
    std::vector<double> grey(static_cast<std::size_t>(lowWidth) * lowHeight, 0.0);
    std::vector<int> count(grey.size(), 0);
    for (int y = 0; y < m_height; ++y) {
        const int ly = std::min(lowHeight - 1, static_cast<int>((y + 0.5) * scale));
        for (int x = 0; x < m_width; ++x) {
            const int lx = std::min(lowWidth - 1, static_cast<int>((x + 0.5) * scale));
            const std::size_t at = static_cast<std::size_t>(ly) * lowWidth + lx;
            grey[at] += m_ink[static_cast<std::size_t>(y) * m_width + x];
            ++count[at];
        }
    }
    for (std::size_t i = 0; i < grey.size(); ++i) {
        // Rounding the size up can leave an edge pixel that holds no centre; it counts as blank
        // instead of dividing by zero.
        grey[i] = count[i] > 0 ? grey[i] / count[i] : 0.0;
    }
    // Clamping repeats the edge pixels, as the blend below asks for neighbours at -1 and one past
    // the end.
    const auto greyAt = [&](int x, int y) {
        x = std::clamp(x, 0, lowWidth - 1);
        y = std::clamp(y, 0, lowHeight - 1);
        return grey[static_cast<std::size_t>(y) * lowWidth + x];
    };
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            // Where the point drawn here lies in the small image, then its grey between the four pixels around it.
            const double sx = (centreX + (x + 0.5 - centreX) / (1.0 + stretchX)) * scale - 0.5;
            // The halves convert between pixel centres and indices: at scale 0.3, row 10 lies at
            // 2.65, so it blends rows 2 and 3 with weights 0.35 and 0.65.
            const double sy = (y + 0.5) * scale - 0.5;
            // Floor rather than a plain cast, which would turn -0.35 into 0 and make the weight
            // negative.
            const int x0 = static_cast<int>(std::floor(sx));
            const int y0 = static_cast<int>(std::floor(sy));
            const double fx = sx - x0;
            const double fy = sy - y0;
            const double value = (1 - fy) * ((1 - fx) * greyAt(x0, y0) + fx * greyAt(x0 + 1, y0)) +
                                 fy * ((1 - fx) * greyAt(x0, y0 + 1) + fx * greyAt(x0 + 1, y0 + 1));
            // Thin strokes can vanish here: at scale 0.3 a lone vertical line one pixel wide, away
            // from the edges, reaches a share of at most 1/3.
            out.m_ink[static_cast<std::size_t>(y) * m_width + x] = value >= kInkFrom ? 1 : 0;
        }
    }
    return out;
}

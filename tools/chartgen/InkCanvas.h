#pragma once

#include "engine/MonoBitmap.h"

#include <cstdint>
#include <vector>

// A drawing surface of one byte per pixel (1 = ink or dark scanner lid, 0 = white paper), turned into a
// 1-bit bitmap (palette 0 black, 1 white) once the drawing is done.
class InkCanvas {
public:
    InkCanvas(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }

    bool ink(int x, int y) const;
    void set(int x, int y, bool ink);

    // Pixels whose centre lies within `radius` of (x, y).
    void fillDisc(double x, double y, double radius, bool ink = true);
    // Pixels whose centre lies within `halfWidth` of the segment from (x0, y0) to (x1, y1).
    void fillCapsule(double x0, double y0, double x1, double y1, double halfWidth, bool ink = true);

    // The drawing as a scanner that draws `stretchX` wider than high gives it around column `centreX`, made from
    // an image of `sourceDpi` (0: none) enlarged to `dpi`: ink where the enlarged grey is dark enough.
    InkCanvas resampled(int dpi, int sourceDpi, double centreX, double stretchX) const;

    // Row padding bits stay 0, as scanner drivers write them.
    MonoBitmap toBitmap(int dpi) const;

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_ink;
};

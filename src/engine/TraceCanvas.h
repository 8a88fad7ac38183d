#pragma once

#include <cstddef>
#include <cstdint>

class MonoBitmap;

// A read-only view on a 1-bit picture for the trace readers. A point is set when the red component of its
// palette colour is not 0; points outside the picture are not set. Rows are addressed from the top through a
// signed stride, so a bottom-up BMP raster needs no copy. Reads go straight to the bytes.
class MonoView {
public:
    MonoView() = default;
    // Rows of rowBytes bytes, the top row first, the leftmost pixel in the most significant bit; a set bit
    // is a set point (the engine's memory images).
    MonoView(const std::uint8_t* topRow, std::ptrdiff_t stride, int width, int height);
    // A 1-bit bitmap, each bit read through its palette colour.
    static MonoView of(const MonoBitmap& bitmap);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::uint8_t* topRow() const { return m_top; }
    std::ptrdiff_t stride() const { return m_stride; }
    // Whether a point whose bit is `bit` (0 or 1) is set.
    bool setFor(int bit) const { return m_setFor[bit & 1]; }

    bool isSet(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
            return false;
        }
        const std::uint8_t byte = m_top[static_cast<std::ptrdiff_t>(y) * m_stride + (x >> 3)];
        return m_setFor[(byte >> (7 - (x & 7))) & 1];
    }

private:
    const std::uint8_t* m_top = nullptr;
    std::ptrdiff_t m_stride = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_setFor[2] = {false, true};
};

// A drawing surface over a 32-bit RGB raster (0xAARRGGBB per pixel, alpha kept opaque) with a pen: the
// display bitmap the windows show. It does not own the pixels. Colours given to it are platform colour
// values (red in the low byte, blue in the high byte). Lines include their start point and leave out their
// end point; drawing outside the raster is clipped.
class RgbCanvas {
public:
    RgbCanvas() = default;
    RgbCanvas(std::uint32_t* pixels, int width, int height, std::ptrdiff_t stridePixels);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isNull() const { return m_pixels == nullptr; }

    void setPenColour(std::uint32_t colour) { m_penRgb = toRgb(colour); }
    void setPenWidth(int width) { m_penWidth = width < 1 ? 1 : width; }
    void moveTo(int x, int y) {
        m_penX = x;
        m_penY = y;
    }
    // A line from the pen position to (x, y); the pen moves there.
    void lineTo(int x, int y);
    // A line from (x0, y0) to (x1, y1); the pen stays where it was.
    void drawLineKeepPen(int x0, int y0, int x1, int y1);

    // Platform colour of a pixel (red in the low byte); 0 outside.
    std::uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, std::uint32_t colour);

    // 0x00BBGGRR -> 0xFFRRGGBB
    static std::uint32_t toRgb(std::uint32_t colour) {
        return 0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
    }

private:
    void plot(int x, int y);
    void line(int x0, int y0, int x1, int y1);

    std::uint32_t* m_pixels = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::ptrdiff_t m_stride = 0;
    std::uint32_t m_penRgb = 0xFF000000u;
    int m_penWidth = 1;
    int m_penX = 0;
    int m_penY = 0;
};

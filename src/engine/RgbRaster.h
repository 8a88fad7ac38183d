#pragma once

#include <cstdint>
#include <span>
#include <vector>

// A 32-bit colour raster, one 0xAARRGGBB word per pixel, rows top first without padding: the layout of a
// QImage in Format_RGB32, so a window can wrap the words without copying. The display bitmap of a chart
// is one: the traces drawn on it keep their colours. Move-only.
class RgbRaster {
public:
    static constexpr std::uint32_t kBlack = 0xFF000000;
    static constexpr std::uint32_t kWhite = 0xFFFFFFFF;

    RgbRaster() = default;
    RgbRaster(int width, int height, std::uint32_t fill = kWhite);
    RgbRaster(const RgbRaster&) = delete;
    RgbRaster& operator=(const RgbRaster&) = delete;
    RgbRaster(RgbRaster&&) noexcept = default;
    RgbRaster& operator=(RgbRaster&&) noexcept = default;
    ~RgbRaster() = default;

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isEmpty() const { return m_pixels.empty(); }
    // New sides on the same buffer, for a caller that writes every pixel next: what the pixels hold until then is
    // left as it comes (no fill, and no fresh pages when the buffer already holds that many).
    void resize(int width, int height);
    // Bytes per row (width * 4), as QImage wants it.
    int bytesPerLine() const { return m_width * 4; }

    std::uint32_t* data() { return m_pixels.data(); }
    const std::uint32_t* data() const { return m_pixels.data(); }
    std::span<const std::uint32_t> pixels() const { return m_pixels; }

    // Positions outside give 0 / are ignored.
    std::uint32_t pixel(int x, int y) const {
        return contains(x, y) ? m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                                         static_cast<std::size_t>(x)]
                              : 0;
    }
    void setPixel(int x, int y, std::uint32_t argb) {
        if (contains(x, y)) {
            m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)] =
                argb;
        }
    }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // A line of width 1 from (x0, y0) to (x1, y1), both ends included; parts outside are clipped.
    void drawLine(int x0, int y0, int x1, int y1, std::uint32_t argb);

    // A settings colour 0x00BBGGRR (red in the low byte) as an opaque 0xAARRGGBB word.
    static std::uint32_t fromSettingsColour(std::uint32_t bgr) {
        return 0xFF000000u | (bgr & 0xFFu) << 16 | (bgr & 0xFF00u) | (bgr >> 16 & 0xFFu);
    }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};

#pragma once

#include <cstdint>
#include <span>
#include <vector>

// A 1-bit picture kept the way a BMP file stores it: rows padded to a multiple of 4 bytes, the bottom row
// first, the leftmost pixel in the most significant bit, and a palette of two colours. A pixel's bit is its
// palette index. Move-only, because a scan is a few hundred kilobytes and copies are never wanted.
class MonoBitmap {
public:
    static constexpr std::uint32_t kBlack = 0x000000;
    static constexpr std::uint32_t kWhite = 0xFFFFFF;

    MonoBitmap() = default;
    // A width x height picture with every bit `bit` (palette black, white). Sides must be positive.
    MonoBitmap(int width, int height, bool bit = false);

    MonoBitmap(const MonoBitmap&) = delete;
    MonoBitmap& operator=(const MonoBitmap&) = delete;
    MonoBitmap(MonoBitmap&&) noexcept = default;
    MonoBitmap& operator=(MonoBitmap&&) noexcept = default;
    ~MonoBitmap() = default;

    // Bytes per stored row: (width + 31) / 32 * 4.
    static int rowSizeFor(int width) { return (width + 31) / 32 * 4; }

    int width() const { return m_width; }
    int height() const { return m_height; }
    int rowSize() const { return m_rowSize; }
    bool isEmpty() const { return m_rows.empty(); }

    // Palette colours as 0x00RRGGBB; index 0 and 1.
    std::uint32_t paletteColour(int index) const { return m_palette[index & 1]; }
    void setPalette(std::uint32_t colour0, std::uint32_t colour1);

    // Resolution carried in the file header (0 when unknown).
    std::int32_t pixelsPerMetre() const { return m_pixelsPerMetre; }
    void setPixelsPerMetre(std::int32_t value) { m_pixelsPerMetre = value; }
    void setDotsPerInch(int dpi);

    // All stored rows, bottom row first, each rowSize() bytes: exactly the pixel array of a BMP file.
    std::span<const std::uint8_t> storedRows() const { return m_rows; }
    std::span<std::uint8_t> storedRows() { return m_rows; }

    // Row y counted from the top.
    const std::uint8_t* topRow(int y) const { return m_rows.data() + storedOffset(y); }
    std::uint8_t* topRow(int y) { return m_rows.data() + storedOffset(y); }

    // Palette index of pixel (x, y), y counted from the top. Positions outside give false / are ignored.
    bool bit(int x, int y) const;
    void setBit(int x, int y, bool value);

    // Takes over rows stored bottom row first; `rows` must hold rowSizeFor(width) * height bytes.
    static MonoBitmap fromStoredRows(int width, int height, std::vector<std::uint8_t> rows);

private:
    std::size_t storedOffset(int y) const {
        return static_cast<std::size_t>(m_height - 1 - y) * static_cast<std::size_t>(m_rowSize);
    }

    int m_width = 0;
    int m_height = 0;
    int m_rowSize = 0;
    std::uint32_t m_palette[2] = {kBlack, kWhite};
    std::int32_t m_pixelsPerMetre = 0;
    std::vector<std::uint8_t> m_rows;
};

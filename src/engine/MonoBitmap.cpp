/*
 * Builds and edits a 1-bit picture held in one byte vector laid out as BMP rows. Both ways of
 * making a non-empty picture check the sides first, so the vector's size always matches them.
 * Pixel access relies on that: it checks the position, then finds the byte through topRow, which
 * turns a row counted from the top into its stored place.
 */
#include "engine/MonoBitmap.h"

#include <cmath>
#include <stdexcept>

MonoBitmap::MonoBitmap(int width, int height, bool bit) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("MonoBitmap: sides must be positive");
    }
    m_width = width;
    m_height = height;
    m_rowSize = rowSizeFor(width);
    // The fill covers the padding too: width 33 gives 8-byte rows, so 31 bits past the right edge
    // also take the value.
    m_rows.assign(static_cast<std::size_t>(m_rowSize) * static_cast<std::size_t>(height), bit ? 0xFF : 0x00);
}

void MonoBitmap::setPalette(std::uint32_t colour0, std::uint32_t colour1) {
    m_palette[0] = colour0 & 0xFFFFFF;
    m_palette[1] = colour1 & 0xFFFFFF;
}

void MonoBitmap::setDotsPerInch(int dpi) {
    // Dots per inch over 0.0254 metres, rounded to nearest: 300 gives 11811.
    m_pixelsPerMetre = static_cast<std::int32_t>(std::lrint(dpi / 0.0254));
}

bool MonoBitmap::bit(int x, int y) const {
    // topRow checks nothing, so this must come first; an empty picture has zero sides and always
    // stops here.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return false;
    }
    // For x = 10 this tests mask 0x20 in byte 1.
    return (topRow(y)[x >> 3] & (0x80 >> (x & 7))) != 0;
}

void MonoBitmap::setBit(int x, int y, bool value) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    std::uint8_t& byte = topRow(y)[x >> 3];
    const auto mask = static_cast<std::uint8_t>(0x80 >> (x & 7));
    byte = value ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
}

MonoBitmap MonoBitmap::fromStoredRows(int width, int height, std::vector<std::uint8_t> rows) {
    // The signs are tested before the casts, which would turn a negative side into a huge size.
    if (width <= 0 || height <= 0 ||
        rows.size() != static_cast<std::size_t>(rowSizeFor(width)) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("MonoBitmap: stored rows do not match the sides");
    }
    // Palette and resolution keep their defaults, black and white and 0, until the caller sets
    // them.
    MonoBitmap result;
    result.m_width = width;
    result.m_height = height;
    result.m_rowSize = rowSizeFor(width);
    result.m_rows = std::move(rows);
    return result;
}

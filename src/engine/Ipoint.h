#pragma once

#include "engine/TImageUser.h"

#include <cstdint>

// A point of a search pattern. Its pixel reads go through the bound image, offset by the position that the
// pattern is being tried at.
class Ipoint : public TImageUser {
public:
    Ipoint() = default;
    Ipoint(std::int16_t x, std::int16_t y) : m_x(x), m_y(y) {}

    std::int16_t x() const { return m_x; }
    std::int16_t y() const { return m_y; }
    void moveTo(int x, int y) {
        m_x = static_cast<std::int16_t>(x);
        m_y = static_cast<std::int16_t>(y);
    }

    // The pixel at (x + dx, y + dy). The coordinates wrap to 16 bits as the image's pixel addressing does,
    // so a point off the image reads 0 (or, past the right edge, the start of the next row).
    int pixelAt(int dx, int dy) const {
        return imagePixel(static_cast<std::uint16_t>(m_x + dx), static_cast<std::uint16_t>(m_y + dy));
    }

private:
    std::int16_t m_x = 0;
    std::int16_t m_y = 0;
};

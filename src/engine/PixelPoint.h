#pragma once

#include <cstdint>

// A pixel position (x to the right, y downwards).
struct PixelPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const PixelPoint&) const = default;
};

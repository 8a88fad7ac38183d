#pragma once

#include <cstdint>

// The four activity colours of the settings, as 24-bit colour values with red in the low byte.
// The configuration layer fills it; nothing here knows about a windowing toolkit.
struct ActivityColours {
    std::uint32_t rest = 0xFFFFFF;
    std::uint32_t available = 0x00FF00;
    std::uint32_t work = 0x00FFFF;
    std::uint32_t driving = 0x0000FF;
};

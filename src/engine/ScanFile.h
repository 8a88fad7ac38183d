#pragma once

#include <cstdint>

// The sizes of scan file the client accepts (a 300 dpi 1-bit scan of a disc), in bytes, both ends included.
// The image queue moves any other file aside unread, and chartread refuses it too.
inline constexpr std::uintmax_t kSmallestScanBytes = 266241;
inline constexpr std::uintmax_t kLargestScanBytes = 271359;

inline constexpr bool acceptedScanSize(std::uintmax_t bytes) {
    return bytes >= kSmallestScanBytes && bytes <= kLargestScanBytes;
}

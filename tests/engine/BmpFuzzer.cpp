// libFuzzer target for the BMP reader: every input must be decoded or refused without reading out of bounds.
#include "engine/BmpCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const BmpResult result = decodeBmp(std::span<const std::uint8_t>(data, size));
    if (result.ok()) {
        // Re-encoding a decoded picture must give a file that decodes again.
        const auto again = encodeBmp(result.bitmap);
        if (!decodeBmp(again).ok()) {
            __builtin_trap();
        }
    }
    return 0;
}

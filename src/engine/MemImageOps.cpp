#include "engine/MemImageOps.h"

#include "engine/DialTables.h"
#include "engine/MonoBitmap.h"

#include <cmath>
#include <vector>

void SetImageWidth(TMemImage& image, std::uint16_t width) {
    // A width below 8 would give a row size of 0; nothing sensible can be set then.
    if (image.isEmpty() || width < 8) {
        return;
    }
    const std::uint16_t rowSize = static_cast<std::uint16_t>(width / 8);
    image.setWidth(width);
    image.setRowSize(rowSize);
    image.setHeight(static_cast<std::uint16_t>(static_cast<std::uint64_t>(image.size()) / rowSize));
}

void CutSquare(TMemImage& destination, const TMemImage& source, std::int64_t startBit, std::uint16_t side) {
    const std::size_t rowSize = side / 8;
    destination.clear();
    destination.setHeight(side);
    destination.setWidth(side);
    destination.setRowSize(static_cast<std::uint16_t>(rowSize));
    destination.resize(rowSize * side);

    // Floor division, so that a start bit before the first row still reads the right bit positions.
    std::int64_t byteIndex = startBit >= 0 ? startBit / 8 : -((-startBit + 7) / 8);
    const int shift = static_cast<int>(startBit - byteIndex * 8);
    const std::int64_t sourceSize = static_cast<std::int64_t>(source.size());
    const std::uint8_t* in = source.data();
    std::uint8_t* out = destination.data();
    std::vector<std::uint8_t> buffer(rowSize + 1);

    for (std::size_t row = 0; row < side; ++row, byteIndex += source.rowSize(), out += rowSize) {
        const bool inside = byteIndex >= 0 && byteIndex + static_cast<std::int64_t>(rowSize) + 1 <= sourceSize;
        const std::uint8_t* line = in + byteIndex;
        if (!inside) {
            // Near the ends of the image: fetch byte by byte, counting missing bytes as 0.
            for (std::size_t i = 0; i <= rowSize; ++i) {
                const std::int64_t at = byteIndex + static_cast<std::int64_t>(i);
                buffer[i] = at >= 0 && at < sourceSize ? in[at] : 0;
            }
            line = buffer.data();
        }
        if (shift == 0) {
            std::memcpy(out, line, rowSize);
        } else {
            for (std::size_t i = 0; i < rowSize; ++i) {
                out[i] = static_cast<std::uint8_t>((line[i] << shift) | (line[i + 1] >> (8 - shift)));
            }
        }
    }
}

namespace {

void rotate(TMemImage& image, int angle, const DialTables& dial, bool invert) {
    const int k = (((4320 - angle) % DialTables::kSteps) + DialTables::kSteps) % DialTables::kSteps;
    const double c = dial.cosAt(k);
    const double s = dial.sinAt(k);
    const int h = image.height() / 2;
    const int width = image.width();
    const int height = image.height();
    const std::size_t rowSize = image.rowSize();
    if (rowSize == 0 || height == 0) {
        return;
    }

    // Products of a small integer and a 32-bit float are exact in double, so precomputing them per
    // column and per row gives bit-for-bit the same sums as computing them per pixel.
    const int columns = static_cast<int>(rowSize * 8);
    std::vector<double> dxc(static_cast<std::size_t>(columns));
    std::vector<double> dxs(static_cast<std::size_t>(columns));
    for (int x = 0; x < columns; ++x) {
        dxc[static_cast<std::size_t>(x)] = (x - h) * c;
        dxs[static_cast<std::size_t>(x)] = (x - h) * s;
    }

    std::vector<std::uint8_t> result(image.size(), 0);
    const std::size_t rows = std::min<std::size_t>(static_cast<std::size_t>(height), image.size() / rowSize);
    for (std::size_t y = 0; y < rows; ++y) {
        const double dyc = (static_cast<int>(y) - h) * c;
        const double dys = (static_cast<int>(y) - h) * s;
        std::uint8_t* out = result.data() + y * rowSize;
        for (std::size_t j = 0; j < rowSize; ++j) {
            unsigned byte = 0;
            for (int i = 0; i < 8; ++i) {
                const std::size_t x = j * 8 + static_cast<std::size_t>(i);
                const long sx = h + std::lrint(dxc[x] + dys);
                if (sx < 0 || sx >= width) {
                    continue;
                }
                const long sy = h + std::lrint(dyc - dxs[x]);
                if (sy < 0 || sy >= height) {
                    continue;
                }
                const int bit = image.pixel(static_cast<std::uint16_t>(sx), static_cast<std::uint16_t>(sy));
                if (bit != static_cast<int>(invert)) {
                    byte |= 0x80u >> i;
                }
            }
            out[j] = static_cast<std::uint8_t>(byte);
        }
    }
    std::memcpy(image.data(), result.data(), result.size());
}

} // namespace

void RotateImage(TMemImage& image, int angle, const DialTables& dial) {
    rotate(image, angle, dial, false);
}

void RotateInvertImage(TMemImage& image, int angle, const DialTables& dial) {
    rotate(image, angle, dial, true);
}

std::int32_t ImportBitmap(TMemImage& target, const MonoBitmap& bitmap, bool invert, ImportCounters& counters) {
    const std::span<const std::uint8_t> rows = bitmap.storedRows();
    counters.rowSize = bitmap.rowSize();
    counters.rowCount = bitmap.height();
    counters.imageSize = static_cast<std::int32_t>(rows.size());
    // The target holds exactly this image afterwards, so no bytes of an earlier, larger one stay behind.
    target.clear();
    target.write(rows.data(), rows.size());
    target.seek(0);
    return FlipRows(target, invert, counters);
}

namespace {

std::int32_t invertCounting(std::uint8_t* bytes, std::size_t count) {
    std::int32_t zeros = 0;
    for (std::size_t i = 0; i < count; ++i) {
        zeros += bytes[i] == 0;
        bytes[i] = static_cast<std::uint8_t>(~bytes[i]);
    }
    return zeros;
}

} // namespace

std::int32_t FlipRows(TMemImage& target, bool invert, const ImportCounters& counters) {
    if (counters.rowSize <= 0 || counters.rowCount <= 0) {
        return 0;
    }
    const std::size_t rowSize = static_cast<std::size_t>(counters.rowSize);
    const std::size_t rows = std::min(static_cast<std::size_t>(counters.rowCount), target.size() / rowSize);
    std::vector<std::uint8_t> a(rowSize);
    std::int32_t zeros = 0;
    std::uint8_t* bytes = target.data();
    for (std::size_t i = 0; i < rows / 2; ++i) {
        std::uint8_t* top = bytes + i * rowSize;
        std::uint8_t* bottom = bytes + (rows - 1 - i) * rowSize;
        std::memcpy(a.data(), top, rowSize);
        std::memcpy(top, bottom, rowSize);
        std::memcpy(bottom, a.data(), rowSize);
        if (invert) {
            zeros += invertCounting(top, rowSize);
            zeros += invertCounting(bottom, rowSize);
        }
    }
    if (invert && rows % 2 == 1) {
        zeros += invertCounting(bytes + (rows / 2) * rowSize, rowSize);
    }
    return zeros;
}

std::int32_t CopyInverted(TMemImage& source, TMemImage& target, bool rewind) {
    if (rewind) {
        source.seek(0);
        target.seek(0);
    }
    const std::size_t from = std::min(source.position(), source.size());
    std::vector<std::uint8_t> copy(source.data() + from, source.data() + source.size());
    source.seek(source.size());
    const std::int32_t zeros = invertCounting(copy.data(), copy.size());
    target.write(copy.data(), copy.size());
    return zeros;
}

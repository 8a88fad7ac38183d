#include "engine/MemImageOps.h"

#include "engine/DialTables.h"
#include "engine/MonoBitmap.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

// std::lrint under the default rounding mode (to nearest, ties to even), without the library call: adding and
// taking away 1.5 x 2^52 leaves the nearest integer, ties to even, for every |v| below 2^51.
inline long roundEven(double v) {
    static_assert(std::numeric_limits<double>::is_iec559);
    constexpr double kShift = 6755399441055744.0; // 1.5 x 2^52
    return static_cast<long>((v + kShift) - kShift);
}

// Which 8 x 8 cells of an image hold a set pixel, summed so that any rectangle of cells is asked in four
// reads: whole regions of a sparse image are seen to be blank at once.
class BlankCells {
public:
    BlankCells(const std::uint8_t* bytes, std::size_t rowSize, std::size_t rows)
        : m_columns(rowSize + 1), m_sums(((rows + 7) / 8 + 1) * (rowSize + 1), 0) {
        const std::size_t cellRows = (rows + 7) / 8;
        for (std::size_t cy = 0; cy < cellRows; ++cy) {
            for (std::size_t cx = 0; cx < rowSize; ++cx) {
                std::uint8_t any = 0;
                for (std::size_t y = cy * 8; y < std::min(rows, cy * 8 + 8); ++y) {
                    any |= bytes[y * rowSize + cx];
                }
                m_sums[(cy + 1) * m_columns + cx + 1] = (any != 0 ? 1 : 0) + m_sums[cy * m_columns + cx + 1] +
                                                        m_sums[(cy + 1) * m_columns + cx] - m_sums[cy * m_columns + cx];
            }
        }
    }

    // Whether no pixel of columns x0..x1, rows y0..y1 (inside the image) is set.
    bool blank(long x0, long x1, long y0, long y1) const {
        const std::size_t cx0 = static_cast<std::size_t>(x0 >> 3);
        const std::size_t cx1 = static_cast<std::size_t>(x1 >> 3) + 1;
        const std::size_t cy0 = static_cast<std::size_t>(y0 >> 3);
        const std::size_t cy1 = static_cast<std::size_t>(y1 >> 3) + 1;
        return m_sums[cy1 * m_columns + cx1] - m_sums[cy0 * m_columns + cx1] - m_sums[cy1 * m_columns + cx0] +
                   m_sums[cy0 * m_columns + cx0] ==
               0;
    }

private:
    std::size_t m_columns;
    std::vector<std::int32_t> m_sums;
};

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

    const std::uint8_t* source = image.data();
    const std::size_t size = image.size();
    const std::size_t dataRows = size / rowSize;
    // A destination pixel whose source is unset stays unset. Along a row the source column and row each move
    // one way only (a sum with a growing or shrinking term, rounded), so the sources of a run of pixels lie
    // in the rectangle of the run's two ends; when that rectangle is blank the whole run stays unset. Only
    // where every source column lies within the rows' bytes (width up to rowSize x 8).
    const bool skipBlank = !invert && width <= columns;
    const BlankCells cells(source, rowSize, skipBlank ? dataRows : 0);
    constexpr std::size_t kRunBytes = 2;

    std::vector<std::uint8_t> result(size, 0);
    const std::size_t rows = std::min<std::size_t>(static_cast<std::size_t>(height), dataRows);
    for (std::size_t y = 0; y < rows; ++y) {
        const double dyc = (static_cast<int>(y) - h) * c;
        const double dys = (static_cast<int>(y) - h) * s;
        std::uint8_t* out = result.data() + y * rowSize;
        for (std::size_t j0 = 0; j0 < rowSize; j0 += kRunBytes) {
            const std::size_t j1 = std::min(rowSize, j0 + kRunBytes);
            if (skipBlank) {
                const std::size_t first = j0 * 8;
                const std::size_t last = j1 * 8 - 1;
                const long sx0 = h + roundEven(dxc[first] + dys);
                const long sx1 = h + roundEven(dxc[last] + dys);
                const long sy0 = h + roundEven(dyc - dxs[first]);
                const long sy1 = h + roundEven(dyc - dxs[last]);
                const long xa = std::max(std::min(sx0, sx1), 0L);
                const long xb = std::min(std::max(sx0, sx1), static_cast<long>(width) - 1);
                const long ya = std::max(std::min(sy0, sy1), 0L);
                const long yb =
                    std::min({std::max(sy0, sy1), static_cast<long>(height) - 1, static_cast<long>(dataRows) - 1});
                if (xa > xb || ya > yb || cells.blank(xa, xb, ya, yb)) {
                    continue;
                }
            }
            for (std::size_t j = j0; j < j1; ++j) {
                unsigned byte = 0;
                for (int i = 0; i < 8; ++i) {
                    const std::size_t x = j * 8 + static_cast<std::size_t>(i);
                    const long sx = h + roundEven(dxc[x] + dys);
                    if (sx < 0 || sx >= width) {
                        continue;
                    }
                    const long sy = h + roundEven(dyc - dxs[x]);
                    if (sy < 0 || sy >= height) {
                        continue;
                    }
                    // ReadPixel: 0 when the byte lies beyond the image.
                    const std::size_t at = static_cast<std::size_t>(sy) * rowSize + static_cast<std::size_t>(sx >> 3);
                    const int bit = at < size ? (source[at] >> (7 - (sx & 7))) & 1 : 0;
                    if (bit != static_cast<int>(invert)) {
                        byte |= 0x80u >> i;
                    }
                }
                out[j] = static_cast<std::uint8_t>(byte);
            }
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

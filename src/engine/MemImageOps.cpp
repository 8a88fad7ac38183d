#include "engine/MemImageOps.h"

#include "engine/DialTables.h"
#include "engine/MonoBitmap.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>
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
            // Eight bytes at a time while a ninth follows in the row's rowSize + 1, then the rest one by one.
            std::size_t i = 0;
            for (; i + 9 <= rowSize + 1; i += 8) {
                std::uint64_t word = 0;
                std::memcpy(&word, line + i, 8);
                if constexpr (std::endian::native == std::endian::little) {
                    word = __builtin_bswap64(word);
                }
                word = (word << shift) | (line[i + 8] >> (8 - shift));
                if constexpr (std::endian::native == std::endian::little) {
                    word = __builtin_bswap64(word);
                }
                std::memcpy(out + i, &word, 8);
            }
            for (; i < rowSize; ++i) {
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

// Where a turn reads: destination pixel (x, y) takes source pixel (h + round(dx c + dy s), h + round(dy c - dx s)),
// dx = x - h, dy = y - h, rounded to nearest with ties to even. Products of a small integer and a 32-bit float are
// exact in double, so precomputing them per column and per row gives bit for bit the same sums as computing them per
// pixel.
class TurnMap {
public:
    TurnMap(double c, double s, int h, int columns)
        : m_h(h), m_dxc(static_cast<std::size_t>(columns)), m_dxs(m_dxc.size()) {
        for (int x = 0; x < columns; ++x) {
            m_dxc[static_cast<std::size_t>(x)] = (x - h) * c;
            m_dxs[static_cast<std::size_t>(x)] = (x - h) * s;
        }
    }
    long sourceX(std::size_t x, double dys) const { return m_h + roundEven(m_dxc[x] + dys); }
    long sourceY(std::size_t x, double dyc) const { return m_h + roundEven(dyc - m_dxs[x]); }
    // The bit addresses sy * rowBits + sx of the sources of pixels x0..x0 + 7, every one inside the image.
    // The byte of destination pixels x0..x0 + 7 when every source is inside the image: the bit addresses
    // sy * rowBits + sx are whole numbers, exact in double; written out for the eight pixels, as the compiler does
    // not unroll the loop by itself.
    unsigned insideByte(const std::uint8_t* source, std::size_t x0, double dyc, double dys, double rowBits) const {
        return byteOf(source, x0, dyc, dys, rowBits, std::make_index_sequence<8>{});
    }

private:
    template <std::size_t... I>
    unsigned byteOf(const std::uint8_t* source, std::size_t x0, double dyc, double dys, double rowBits,
                    std::index_sequence<I...>) const {
        constexpr double kShift = 6755399441055744.0; // rounds to nearest, ties to even, as roundEven
        const double base = m_h * rowBits + m_h;
        const double* dxc = m_dxc.data() + x0;
        const double* dxs = m_dxs.data() + x0;
        return (pixelBit<I>(source,
                            ((dyc - dxs[I] + kShift) - kShift) * rowBits + ((dxc[I] + dys + kShift) - kShift) + base) |
                ...);
    }
    template <std::size_t I>
    static unsigned pixelBit(const std::uint8_t* source, double bitAddress) {
        const auto at = static_cast<std::uint32_t>(bitAddress);
        return ((static_cast<unsigned>(source[at >> 3]) << (at & 7)) & 0x80u) >> I;
    }

public:
private:
    int m_h;
    std::vector<double> m_dxc;
    std::vector<double> m_dxs;
};

// The destination bytes of a turn that can hold a set pixel, one bit per byte, row by row. A destination pixel is
// set only when its source is: every 8 x 8 cell of the source with a set pixel marks the destination bytes that may
// read it, and nothing is spent on blank paper.
class TurnTargets {
public:
    TurnTargets(std::size_t rows, std::size_t rowSize)
        : m_rows(rows), m_rowSize(rowSize), m_words((rowSize + 63) / 64), m_bits(rows * m_words, 0) {}

    void markAll() {
        for (std::size_t y = 0; y < m_rows; ++y) {
            markRow(y, 0, m_rowSize - 1);
        }
    }
    // Byte columns j0..j1 of row y.
    void markRow(std::size_t y, std::size_t j0, std::size_t j1) {
        std::uint64_t* row = m_bits.data() + y * m_words;
        for (std::size_t w = j0 / 64; w <= j1 / 64; ++w) {
            const std::size_t lo = w == j0 / 64 ? j0 % 64 : 0;
            const std::size_t hi = w == j1 / 64 ? j1 % 64 : 63;
            row[w] |= (~std::uint64_t{0} >> (63 - hi)) & (~std::uint64_t{0} << lo);
        }
    }
    // Calls f(j) for every marked byte column of row y, left to right.
    template <typename F>
    void forRow(std::size_t y, F&& f) const {
        const std::uint64_t* row = m_bits.data() + y * m_words;
        for (std::size_t w = 0; w < m_words; ++w) {
            for (std::uint64_t bits = row[w]; bits != 0; bits &= bits - 1) {
                f(w * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
            }
        }
    }

private:
    std::size_t m_rows;
    std::size_t m_rowSize;
    std::size_t m_words;
    std::vector<std::uint64_t> m_bits;
};

// Marks the destination bytes whose pixels may read a set pixel of the source inside `reach` of the centre (all of
// them when reach is negative). Rotation keeps distances from the centre, and rounding moves a source by at most half
// a pixel each way, so a pixel within a radius of the destination's centre reads a source within that radius plus one.
void markFromSetCells(TurnTargets& targets, const std::uint8_t* source, std::size_t rowSize, std::size_t sourceRows,
                      int width, double c, double s, int h, std::size_t destRows, long reach) {
    const double det = c * c + s * s;
    const std::size_t cellColumns = (static_cast<std::size_t>(width) + 7) / 8;
    const int lastBits = width % 8;
    // The OR of each byte column over a band of eight rows, eight columns at a time: blank paper is passed by a word
    // at a time.
    std::vector<std::uint8_t> band(cellColumns + 8, 0);
    for (std::size_t y0 = 0; y0 < sourceRows; y0 += 8) {
        const std::size_t y1 = std::min(sourceRows, y0 + 8);
        std::fill(band.begin(), band.end(), std::uint8_t{0});
        for (std::size_t y = y0; y < y1; ++y) {
            const std::uint8_t* row = source + y * rowSize;
            std::size_t j = 0;
            for (; j + 8 <= cellColumns; j += 8) {
                std::uint64_t word = 0;
                std::uint64_t seen = 0;
                std::memcpy(&word, row + j, 8);
                std::memcpy(&seen, band.data() + j, 8);
                seen |= word;
                std::memcpy(band.data() + j, &seen, 8);
            }
            for (; j < cellColumns; ++j) {
                band[j] |= row[j];
            }
        }
        if (lastBits != 0) {
            band[cellColumns - 1] &= static_cast<std::uint8_t>(0xFF00u >> lastBits);
        }
        for (std::size_t j = 0; j < cellColumns; ++j) {
            if (j % 8 == 0 && j + 8 <= cellColumns) {
                std::uint64_t word = 0;
                std::memcpy(&word, band.data() + j, 8);
                if (word == 0) {
                    j += 7;
                    continue;
                }
            }
            const std::uint8_t any = band[j];
            if (any == 0) {
                continue;
            }
            const std::uint8_t keep = any;
            long top = -1;
            long bottom = -1;
            for (std::size_t y = y0; y < y1; ++y) {
                if ((source[y * rowSize + j] & keep) != 0) {
                    bottom = static_cast<long>(y);
                    if (top < 0) {
                        top = static_cast<long>(y);
                    }
                }
            }
            // The set pixels' box, as offsets from the centre, widened by the half pixel of rounding.
            const long left = static_cast<long>(j * 8) + std::countl_zero(static_cast<unsigned char>(any));
            const long right = static_cast<long>(j * 8) + 7 - std::countr_zero(static_cast<unsigned char>(any));
            if (reach >= 0) {
                const long nx = std::clamp(static_cast<long>(h), left, right) - h;
                const long ny = std::clamp(static_cast<long>(h), top, bottom) - h;
                if (nx * nx + ny * ny > (reach + 1) * (reach + 1)) {
                    continue;
                }
            }
            const double u0 = left - h - 0.5;
            const double u1 = right - h + 0.5;
            const double v0 = top - h - 0.5;
            const double v1 = bottom - h + 0.5;
            double xMin = 1e300;
            double xMax = -1e300;
            double yMin = 1e300;
            double yMax = -1e300;
            for (const double u : {u0, u1}) {
                for (const double v : {v0, v1}) {
                    const double dx = (c * u - s * v) / det;
                    const double dy = (s * u + c * v) / det;
                    xMin = std::min(xMin, dx);
                    xMax = std::max(xMax, dx);
                    yMin = std::min(yMin, dy);
                    yMax = std::max(yMax, dy);
                }
            }
            // One pixel more each way for the arithmetic's own error.
            const long xa = std::max(0L, static_cast<long>(std::floor(xMin)) + h - 1);
            const long xb = std::min(static_cast<long>(rowSize * 8) - 1, static_cast<long>(std::ceil(xMax)) + h + 1);
            const long ya = std::max(0L, static_cast<long>(std::floor(yMin)) + h - 1);
            const long yb = std::min(static_cast<long>(destRows) - 1, static_cast<long>(std::ceil(yMax)) + h + 1);
            for (long y = ya; y <= yb && xa <= xb; ++y) {
                targets.markRow(static_cast<std::size_t>(y), static_cast<std::size_t>(xa >> 3),
                                static_cast<std::size_t>(xb >> 3));
            }
        }
    }
}

void rotate(TMemImage& image, int angle, const DialTables& dial, bool invert, long reach) {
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
    const int columns = static_cast<int>(rowSize * 8);
    const TurnMap map(c, s, h, columns);

    const std::uint8_t* source = image.data();
    const std::size_t size = image.size();
    const std::size_t dataRows = size / rowSize;
    const std::size_t rows = std::min<std::size_t>(static_cast<std::size_t>(height), dataRows);
    // Sources inside these bounds are plain reads of the rows' bytes.
    const long readableRows = static_cast<long>(std::min<std::size_t>(static_cast<std::size_t>(height), dataRows));

    // Bit addresses fit 32 bits and are exact in double.
    const bool plainBitIndex = size < (std::size_t{1} << 27);
    const double rowBits = static_cast<double>(rowSize) * 8.0;

    TurnTargets targets(rows, rowSize);
    // Set pixels come only from set sources, unless inverted; a width past the rows' bytes reads into the next row,
    // which the cells do not follow.
    if (invert || width > columns) {
        targets.markAll();
    } else {
        markFromSetCells(targets, source, rowSize, static_cast<std::size_t>(readableRows), width, c, s, h, rows, reach);
    }

    std::vector<std::uint8_t> result(size, 0);
    for (std::size_t y = 0; y < rows; ++y) {
        const double dyc = (static_cast<int>(y) - h) * c;
        const double dys = (static_cast<int>(y) - h) * s;
        std::uint8_t* out = result.data() + y * rowSize;
        targets.forRow(y, [&](std::size_t j) {
            const std::size_t x0 = j * 8;
            // Sources move one way only along a row, so the two ends bound the byte's eight.
            const long sxa = map.sourceX(x0, dys);
            const long sxb = map.sourceX(x0 + 7, dys);
            const long sya = map.sourceY(x0, dyc);
            const long syb = map.sourceY(x0 + 7, dyc);
            unsigned byte = 0;
            if (std::min(sxa, sxb) >= 0 && std::max(sxa, sxb) < width && std::min(sya, syb) >= 0 &&
                std::max(sya, syb) < readableRows && plainBitIndex) {
                // Every source inside: the eight bit addresses at once (whole numbers, exact in double), then
                // plain reads.
                byte = map.insideByte(source, x0, dyc, dys, rowBits) ^ (invert ? 0xFFu : 0u);
            } else {
                for (int i = 0; i < 8; ++i) {
                    const std::size_t x = x0 + static_cast<std::size_t>(i);
                    const long sx = map.sourceX(x, dys);
                    if (sx < 0 || sx >= width) {
                        continue;
                    }
                    const long sy = map.sourceY(x, dyc);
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
            }
            out[j] = static_cast<std::uint8_t>(byte);
        });
    }
    const std::size_t position = image.position();
    image.assign(std::move(result));
    image.seek(position);
}

} // namespace

void RotateImage(TMemImage& image, int angle, const DialTables& dial) {
    rotate(image, angle, dial, false, -1);
}

void RotateImageWithin(TMemImage& image, int angle, const DialTables& dial, int radius) {
    rotate(image, angle, dial, false, std::max(radius, 0));
}

void RotateInvertImage(TMemImage& image, int angle, const DialTables& dial) {
    rotate(image, angle, dial, true, -1);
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
    std::size_t i = 0;
    // Eight bytes at a time: the top bit of each byte of `nonZero` tells whether that byte has any bit set.
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    constexpr std::uint64_t kTop = 0x8080808080808080ull;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + i, 8);
        const std::uint64_t nonZero = (((word & kLow7) + kLow7) | word) & kTop;
        zeros += 8 - static_cast<std::int32_t>(((nonZero >> 7) * 0x0101010101010101ull) >> 56);
        word = ~word;
        std::memcpy(bytes + i, &word, 8);
    }
    for (; i < count; ++i) {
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

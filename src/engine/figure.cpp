/*
 * Scores how well a pattern of point pairs matches a bitonal image at a given offset. One way lays
 * the lines and scores a single offset, a second takes bare coordinates and mirrors them, and a
 * third counts a whole window of offsets with word-wide bit operations. Sums from all three end in
 * the same scoring formula, so their scores can be compared with each other. An image must be
 * bound and the line count set before the coordinate-based ways can be used.
 */
#include "engine/figure.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>

void figure::bindImage(const TMemImage& image) {
    TImageUser::bindImage(image);
    m_origin.bindImage(image);
    for (ILine& line : m_items) {
        line.bindImage(image);
    }
}

// Lines added by the resize start without an image, so the bound one is handed to all of them
// again; binding and sizing may therefore come in either order.
void figure::setLineCount(int count) {
    if (count < 0 || count > kMaxItems) {
        throw std::invalid_argument("figure: line count out of range");
    }
    m_items.resize(static_cast<std::size_t>(count));
    m_itemCount = count;
    if (m_image != nullptr) {
        for (ILine& line : m_items) {
            line.bindImage(*m_image);
        }
    }
}

// An empty pattern returns a plain 0 before scoreOf could divide by its line count.
float figure::score(int dx, int dy) {
    if (m_itemCount == 0) {
        m_lastScore = 0.0f;
        return m_lastScore;
    }
    // Without an image, or with another measure, each line works out its own value; the loop
    // further down covers just the two point measures.
    if (m_image == nullptr || (m_measure != ILine::BothSet && m_measure != ILine::PairAverage)) {
        double sum = 0.0;
        for (int i = 0; i < m_itemCount; ++i) {
            sum += m_items[static_cast<std::size_t>(i)].measure(m_measure, dx, dy);
        }
        return keepScore(sum);
    }
    // Same reads as Ipoint::pixelAt (16-bit wrap, 0 beyond the bytes), without a call per pixel.
    const TMemImage& image = *m_image;
    int setPoints = 0;
    int bothSet = 0;
    for (int i = 0; i < m_itemCount; ++i) {
        const ILine& line = m_items[static_cast<std::size_t>(i)];
        // The cast wraps a sum below zero to the top of the 16-bit range: an x of 3 with dx of -4
        // becomes 65535.
        const int a =
            image.pixel(static_cast<std::uint16_t>(line.a().x() + dx), static_cast<std::uint16_t>(line.a().y() + dy));
        const int b =
            image.pixel(static_cast<std::uint16_t>(line.b().x() + dx), static_cast<std::uint16_t>(line.b().y() + dy));
        // Both tallies are kept and pointSum picks one. Two lines, one with both points set and
        // one with a single point, give 3 and 1: a score of 0.75 for PairAverage and 0.5 for
        // BothSet.
        setPoints += a + b;
        bothSet += a & b;
    }
    return keepScore(pointSum(setPoints, bothSet));
}

// The count must equal m_itemCount because scoreOf divides by the member, not by the count passed
// in.
bool figure::canScorePoints(int count) const {
    return m_image != nullptr && count == m_itemCount && count > 0 &&
           (m_measure == ILine::BothSet || m_measure == ILine::PairAverage);
}

// The image is dereferenced unchecked, so canScorePoints(count) must have returned true first. B
// is computed from A: with f = 512, an ax of 500 pairs with 524.
float figure::scorePoints(const std::int16_t* ax, const std::int16_t* ay, int count, int f, int dx, int dy) {
    const TMemImage& image = *m_image;
    int setPoints = 0;
    int bothSet = 0;
    for (int i = 0; i < count; ++i) {
        const int a = image.pixel(static_cast<std::uint16_t>(ax[i] + dx), static_cast<std::uint16_t>(ay[i] + dy));
        const int b =
            image.pixel(static_cast<std::uint16_t>(2 * f - ax[i] + dx), static_cast<std::uint16_t>(2 * f - ay[i] + dy));
        setPoints += a + b;
        bothSet += a & b;
    }
    return keepScore(pointSum(setPoints, bothSet));
}

double figure::pointSum(int setPoints, int bothSet) const {
    // Halves and whole numbers: the sum is exact whatever the order.
    return m_measure == ILine::PairAverage ? setPoints * 0.5 : static_cast<double>(bothSet);
}

float figure::keepScore(double sum) {
    m_lastScore = scoreOf(sum);
    return m_lastScore;
}

float figure::scoreOf(double sum) const {
    // The small term is added before the cap, so a full match, 1.00000001 here, still comes out as
    // exactly 1.
    double value = sum / m_itemCount + 0.00000001;
    if (value > 1.0) {
        value = 1.0;
    }
    return static_cast<float>(value);
}

namespace {

// Counters of up to 64 neighbouring positions, kept as bit planes: bit 63 - i of plane p is bit p of the
// count of position i, so one addition counts a word of pixels for every position at once.
class BitCounters {
public:
    // Twelve planes would stop at 4095, while 2 x 2049 points can reach 4098.
    static constexpr int kPlanes = 13; // counts up to 8191: two points for each of figure::kMaxItems lines

    void clear() { m_planes.fill(0); }
    // A ripple-carry addition done for 64 counters in parallel. A position at 3 has planes 0 and 1
    // set; adding 1 clears both and carries into plane 2, giving 4. The loop ends as soon as no
    // position carries.
    void add(std::uint64_t bits) {
        for (int p = 0; bits != 0 && p < kPlanes; ++p) {
            const std::uint64_t carry = m_planes[static_cast<std::size_t>(p)] & bits;
            m_planes[static_cast<std::size_t>(p)] ^= bits;
            bits = carry;
        }
    }
    int count(int position) const {
        int n = 0;
        for (int p = 0; p < kPlanes; ++p) {
            n |= static_cast<int>((m_planes[static_cast<std::size_t>(p)] >> (63 - position)) & 1u) << p;
        }
        return n;
    }

private:
    std::array<std::uint64_t, kPlanes> m_planes{};
};

// 64 pixels of the image from (x, y) on, pixel x in bit 63; bytes beyond the image read 0. The first 57 are
// always from row y when x + 56 lies inside it.
std::uint64_t pixelsFrom(const TMemImage& image, int x, int y) {
    const std::size_t at = static_cast<std::size_t>(y) * image.rowSize() + static_cast<std::size_t>(x >> 3);
    const std::uint8_t* bytes = image.data();
    std::uint64_t word = 0;
    // The word starts at a byte that need not be aligned, hence memcpy; the swap puts the
    // lowest-addressed byte on top, where the leftmost pixels belong. Near the end of the image
    // the bytes are gathered one by one so that nothing past it is read.
    if (at + 8 <= image.size()) {
        std::memcpy(&word, bytes + at, 8);
        if constexpr (std::endian::native == std::endian::little) {
            word = __builtin_bswap64(word);
        }
    } else {
        for (std::size_t i = at; i < image.size(); ++i) {
            word |= static_cast<std::uint64_t>(bytes[i]) << (8 * (7 - (i - at)));
        }
    }
    // For x = 13 the word starts at pixel 8, and shifting by 5 brings pixel 13 to bit 63. Up to 7
    // bits are lost this way, which leaves 57 usable.
    return word << (x & 7);
}

} // namespace

bool figure::scoreWindow(const std::int16_t* ax, const std::int16_t* ay, const std::int16_t* bx, const std::int16_t* by,
                         int count, int dx0, int dx1, int dy0, int dy1, float* scores) const {
    if (!canScorePoints(count) || dx1 < dx0 || dy1 < dy0) {
        return false;
    }
    const TMemImage& image = *m_image;
    const int rowSize = image.rowSize();
    if (rowSize <= 0) {
        return false;
    }
    const int columns = rowSize * 8;
    const int rows = static_cast<int>(image.size() / static_cast<std::size_t>(rowSize));
    // Checking the extreme offsets of each pair covers the whole window, and doing it before any
    // scoring keeps the scores untouched on a refusal.
    for (int i = 0; i < count; ++i) {
        if (std::min(ax[i], bx[i]) + dx0 < 0 || std::max(ax[i], bx[i]) + dx1 >= columns ||
            std::min(ay[i], by[i]) + dy0 < 0 || std::max(ay[i], by[i]) + dy1 >= rows) {
            return false;
        }
    }
    // Must not exceed the 57 pixels pixelsFrom can vouch for.
    constexpr int kSpan = 56;
    const int windowRows = dy1 - dy0 + 1;
    const bool pairAverage = m_measure == ILine::PairAverage;
    BitCounters counters;
    // A dx range of -60 to 60 is 121 offsets, taken in slices of 56, 56 and 9.
    for (int from = dx0; from <= dx1; from += kSpan) {
        const int n = std::min(kSpan, dx1 - from + 1);
        // Keeps the top n bits, so pixels beyond dx1, possibly from the next row, are not counted.
        // As n is 1 to 56, the shift stays below 64, where it would be undefined.
        const std::uint64_t mask = ~std::uint64_t{0} << (64 - n);
        for (int dy = dy0; dy <= dy1; ++dy) {
            counters.clear();
            for (int i = 0; i < count; ++i) {
                const std::uint64_t a = pixelsFrom(image, ax[i] + from, ay[i] + dy) & mask;
                const std::uint64_t b = pixelsFrom(image, bx[i] + from, by[i] + dy) & mask;
                if (pairAverage) {
                    counters.add(a);
                    counters.add(b);
                } else {
                    counters.add(a & b);
                }
            }
            for (int j = 0; j < n; ++j) {
                const int c = counters.count(j);
                const double sum = pairAverage ? c * 0.5 : static_cast<double>(c);
                // The scores of one dx lie together, ordered by dy. With dx0 = -2 and dy from -1
                // to 1, offset (0, 0) lands at 2 x 3 + 1 = 7.
                scores[static_cast<std::size_t>(from - dx0 + j) * static_cast<std::size_t>(windowRows) +
                       static_cast<std::size_t>(dy - dy0)] = scoreOf(sum);
            }
        }
    }
    return true;
}

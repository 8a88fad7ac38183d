#pragma once

#include "engine/TraceCanvas.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The points of a band of radii along every line of a dial, laid out once as offsets into a picture's bits, so that
// a line is read as a bit mask (bit i: the point at radius inner + i is set) with one load per point, and its runs
// are found with bit operations instead of a test per point. A layout depends only on the picture's row stride, the
// radii and the angle convention, so it is built once and kept from scan to scan (DialLinesCache).
class DialLines {
public:
    enum class Angles {
        Dial,   // dial position p: (round(r cos p), -round(r sin p)) from the dial tables' 32-bit floats
        Direct, // line k at k x 2 pi / 2880 counter-clockwise from 3 o'clock, cosine and sine in double
    };
    static constexpr int kLines = 2880;
    static constexpr int kMaxRadii = 128;
    __extension__ using Bits = unsigned __int128;

    // Radii inner..outer, at most kMaxRadii of them (see fitsRadii).
    DialLines(std::ptrdiff_t stride, int inner, int outer, Angles angles);

    static bool fitsRadii(int inner, int outer) { return inner >= 0 && outer >= inner && outer - inner < kMaxRadii; }
    bool matches(std::ptrdiff_t stride, int inner, int outer, Angles angles) const {
        return stride == m_stride && inner == m_inner && outer == m_outer && angles == m_angles;
    }
    int inner() const { return m_inner; }
    int outer() const { return m_outer; }
    int radii() const { return m_outer - m_inner + 1; }

    // Offset from the centre of the point at radius r of line p (0..kLines - 1), for any radius.
    static void pointOffset(Angles angles, int p, int r, int& dx, int& dy);
    // Whether every point of every line around (cx, cy) lies in the picture: then lines read without bounds checks.
    bool inside(const MonoView& picture, int cx, int cy) const;
    // The set points of line p around (cx, cy), as MonoView::isSet tells them (points outside are not set). `inside`
    // as the function of that name answers for the same picture and centre.
    Bits line(const MonoView& picture, int cx, int cy, int p, bool inside) const;

private:
    std::ptrdiff_t m_stride;
    int m_inner;
    int m_outer;
    Angles m_angles;
    std::vector<std::int32_t> m_bitOffsets; // per line and radius: dy * stride * 8 + dx
};

// The layouts of one engine state (one reading thread), built on first use and kept.
class DialLinesCache {
public:
    // The layout for these values; null when the band is wider than a layout holds.
    const DialLines* lines(std::ptrdiff_t stride, int inner, int outer, DialLines::Angles angles);

private:
    std::vector<std::unique_ptr<DialLines>> m_lines;
};

// Runs in the bit mask of a line.
namespace dialbits {

using Bits = DialLines::Bits;

inline Bits ones(int n) {
    return n >= DialLines::kMaxRadii ? ~Bits{0} : (Bits{1} << n) - 1;
}
inline int lowest(Bits b) { // b != 0
    const auto lo = static_cast<std::uint64_t>(b);
    return lo != 0 ? std::countr_zero(lo) : 64 + std::countr_zero(static_cast<std::uint64_t>(b >> 64));
}
inline int highest(Bits b) { // b != 0
    const auto hi = static_cast<std::uint64_t>(b >> 64);
    return hi != 0 ? 127 - std::countl_zero(hi) : 63 - std::countl_zero(static_cast<std::uint64_t>(b));
}
// Set bits of a word, by halves, without the library call that std::popcount makes for processors without a
// population count instruction.
inline int count64(std::uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555ull;
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}
inline int count(Bits b) {
    return count64(static_cast<std::uint64_t>(b)) + count64(static_cast<std::uint64_t>(b >> 64));
}
// Consecutive set bits from bit `from` upward.
inline int runUp(Bits b, int from) {
    if (from >= DialLines::kMaxRadii) {
        return 0;
    }
    const Bits clear = ~(b >> from);
    return clear == 0 ? DialLines::kMaxRadii - from : lowest(clear);
}
// Consecutive set bits from bit `from` downward.
inline int runDown(Bits b, int from) {
    const Bits clear = ~b & ones(from + 1);
    return clear == 0 ? from + 1 : from - highest(clear);
}

} // namespace dialbits

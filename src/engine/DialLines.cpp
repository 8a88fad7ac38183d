/*
 * Reads the points along a dial line as a bit mask, one bit per radius. The constructor turns each
 * line and radius into a bit offset from the centre, which line() adds to the centre's own bit
 * position. That shortcut holds only when inside() has accepted the picture and centre; otherwise
 * line() computes and tests each point by itself. DialLinesCache keeps recent layouts so that they
 * are not rebuilt for each request.
 */
#include "engine/DialLines.h"

#include "engine/TBasicDskPicture.h"

#include <cmath>
#include <numbers>

// The sine is negated because picture rows count downward. The constructor repeats this rounding,
// and the two must stay alike or line() would read different points on its two routes.
void DialLines::pointOffset(Angles angles, int p, int r, int& dx, int& dy) {
    if (angles == Angles::Dial) {
        const DialTables& trig = readerDialTables();
        dx = roundHalfEven(r * static_cast<double>(trig.cosAt(p)));
        dy = -roundHalfEven(r * static_cast<double>(trig.sinAt(p)));
    } else {
        const double angle = p * 2.0 * std::numbers::pi / kLines;
        dx = static_cast<int>(std::nearbyint(r * std::cos(angle)));
        dy = -static_cast<int>(std::nearbyint(r * std::sin(angle)));
    }
}

// The radii are not checked here, so callers must test fitsRadii first, as the cache does.
DialLines::DialLines(std::ptrdiff_t stride, int inner, int outer, Angles angles)
    : m_stride(stride), m_inner(inner), m_outer(outer), m_angles(angles) {
    const int n = radii();
    m_bitOffsets.resize(static_cast<std::size_t>(kLines) * static_cast<std::size_t>(n));
    const DialTables& trig = readerDialTables();
    for (int p = 0; p < kLines; ++p) {
        // The line's cosine and sine once, as pointOffset takes them for each point.
        double cosine = 0.0;
        double sine = 0.0;
        if (angles == Angles::Dial) {
            cosine = static_cast<double>(trig.cosAt(p));
            sine = static_cast<double>(trig.sinAt(p));
        } else {
            const double angle = p * 2.0 * std::numbers::pi / kLines;
            cosine = std::cos(angle);
            sine = std::sin(angle);
        }
        for (int i = 0; i < n; ++i) {
            const int r = inner + i;
            const int dx =
                angles == Angles::Dial ? roundHalfEven(r * cosine) : static_cast<int>(std::nearbyint(r * cosine));
            const int dy =
                angles == Angles::Dial ? -roundHalfEven(r * sine) : -static_cast<int>(std::nearbyint(r * sine));
            // A line's radii lie side by side, so line() walks one short stretch. With a stride of
            // 100, dy -2 and dx 5 give -1595.
            m_bitOffsets[static_cast<std::size_t>(p) * static_cast<std::size_t>(n) + static_cast<std::size_t>(i)] =
                static_cast<std::int32_t>(dy * stride * 8 + dx);
        }
    }
}

// The stride must match too, since the offsets were built from it; a mismatch sends line() down
// the point-by-point route.
bool DialLines::inside(const MonoView& picture, int cx, int cy) const {
    // |round(r cos)| and |round(r sin)| never exceed r.
    return picture.stride() == m_stride && cx - m_outer >= 0 && cx + m_outer < picture.width() && cy - m_outer >= 0 &&
           cy + m_outer < picture.height();
}

DialLines::Bits DialLines::line(const MonoView& picture, int cx, int cy, int p, bool inside) const {
    const int n = radii();
    Bits bits = 0;
    if (!inside) {
        for (int i = 0; i < n; ++i) {
            int dx = 0;
            int dy = 0;
            pointOffset(m_angles, p, m_inner + i, dx, dy);
            if (picture.isSet(cx + dx, cy + dy)) {
                bits |= Bits{1} << i;
            }
        }
        return bits;
    }
    const std::uint8_t* top = picture.topRow();
    const std::int64_t base = static_cast<std::int64_t>(cy) * m_stride * 8 + cx;
    const std::int32_t* offsets = m_bitOffsets.data() + static_cast<std::size_t>(p) * static_cast<std::size_t>(n);
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    const int lowCount = n < 64 ? n : 64;
    // The leftmost pixel is the top bit of its byte: bit position 13 is byte 1, shifted right by
    // 2. Radii from the 65th on go into a second word, because a 64-bit shift must stay below 64.
    for (int i = 0; i < lowCount; ++i) {
        const std::int64_t at = base + offsets[i];
        low |= static_cast<std::uint64_t>((top[at >> 3] >> (7 - (at & 7))) & 1) << i;
    }
    for (int i = 64; i < n; ++i) {
        const std::int64_t at = base + offsets[i];
        high |= static_cast<std::uint64_t>((top[at >> 3] >> (7 - (at & 7))) & 1) << (i - 64);
    }
    bits = (Bits{high} << 64) | low;
    // The palette decides which bit value is a set point.
    const bool zeroSet = picture.setFor(0);
    const bool oneSet = picture.setFor(1);
    if (zeroSet == oneSet) {
        return zeroSet ? dialbits::ones(n) : Bits{0};
    }
    // The inverse is cut to n bits so that nothing above the band looks set: with n = 3, 101
    // becomes 010.
    return oneSet ? bits : ~bits & dialbits::ones(n);
}

// The cache owns the layout. The pointer survives growth of the vector but dies when its layout is
// dropped, so it should not be held across later calls.
const DialLines* DialLinesCache::lines(std::ptrdiff_t stride, int inner, int outer, DialLines::Angles angles) {
    if (!DialLines::fitsRadii(inner, outer)) {
        return nullptr;
    }
    for (const auto& lines : m_lines) {
        if (lines->matches(stride, inner, outer, angles)) {
            return lines.get();
        }
    }
    // A handful of bands are read per scan; an unusual one does not push the usual ones out for long.
    constexpr std::size_t kKept = 8;
    // The layout built first goes, however recently it was used.
    if (m_lines.size() >= kKept) {
        m_lines.erase(m_lines.begin());
    }
    m_lines.push_back(std::make_unique<DialLines>(stride, inner, outer, angles));
    return m_lines.back().get();
}

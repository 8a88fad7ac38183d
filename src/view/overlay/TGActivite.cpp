/*
 * Answers where a time lies relative to a ring activity, whose span runs from its own start to its
 * successor's and may wrap past the end of the dial. The answers depend on the neighbour links
 * being current.
 */
#include "view/overlay/TGActivite.h"

#include <algorithm>
#include <cstdlib>

TGActivite* TGActivite::clone() const {
    auto* copy = new TGActivite(*this);
    copy->m_previous = nullptr;
    copy->m_next = nullptr;
    return copy;
}

std::int32_t TGActivite::GetDuration() const {
    const int n = turn();
    if (m_next == nullptr || (m_next == this && m_previous == this)) {
        return n;
    }
    return (m_next->start() + n - start()) % n;
}

bool TGActivite::contains(std::int32_t t) const {
    if (m_next == nullptr || m_next == this) {
        return true;
    }
    const std::int32_t s = start();
    const std::int32_t e = m_next->start();
    if (s < e) {
        return s <= t && t < e;
    }
    return t >= s || t < e;
}

namespace {

// Distance is taken the shorter way round: 2879 and 1 differ by 2878, but 2880 - 2878 = 2, so they
// are near.
bool near(std::int32_t a, std::int32_t b, int n) {
    const int d = std::abs(a - b);
    return d <= 3 || n - d <= 3;
}

} // namespace

bool TGActivite::IsNearStart(std::int32_t t) const {
    return near(start() - 1, t, turn());
}

bool TGActivite::IsNearNextStart(std::int32_t t) const {
    return m_next != nullptr && near(m_next->start(), t, turn());
}

// Both neighbours must be linked, as they are read without a null test; a tie goes to the
// predecessor.
std::int32_t TGActivite::NearestNeighbourStart(std::int32_t t) const {
    const int n = turn();
    int dp = std::abs(m_previous->start() - t);
    int dn = std::abs(m_next->start() - t);
    dp = std::min(dp, n - dp);
    dn = std::min(dn, n - dn);
    return dn < dp ? m_next->start() : m_previous->start();
}

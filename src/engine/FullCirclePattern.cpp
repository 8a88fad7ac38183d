#include "engine/FullCirclePattern.h"

int FullCirclePattern::setItemCount() {
    return m_spokes * m_samples * m_radiusSpan;
}

float FullCirclePattern::scoreAllRadii(int firstRadius, int x, int y) {
    beginTry(firstRadius, x, y);
    // The rings do not depend on (x, y): lay them again only when the radii or the lines have changed.
    if (m_placedFirst != m_firstRadius || m_placedSerial != m_placements) {
        m_nextItem = 0;
        for (int r = m_firstRadius; r <= m_lastRadius; ++r) {
            PlaceItems(r, m_lastRadius - r);
        }
        m_placedFirst = m_firstRadius;
        m_placedSerial = m_placements;
    }
    m_bestRadius = m_lastRadius;
    return score(x - m_lastRadius, y - m_lastRadius);
}

float FullCirclePattern::firstAbove(int firstRadius, int x, float threshold, int y) {
    const float s = scoreAllRadii(firstRadius, x, y);
    return s >= threshold ? s : 0.0f;
}

float FullCirclePattern::bestRadius(int firstRadius, int x, int y) {
    return scoreAllRadii(firstRadius, x, y);
}

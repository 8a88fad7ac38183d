#include "engine/FullCirclePattern.h"

int FullCirclePattern::setItemCount() {
    return m_spokes * m_samples * m_radiusSpan;
}

float FullCirclePattern::scoreAllRadii(int firstRadius, int x, int y) {
    beginTry(firstRadius, x, y);
    m_nextItem = 0;
    for (int r = m_firstRadius; r <= m_lastRadius; ++r) {
        placeItems(r, m_lastRadius - r);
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

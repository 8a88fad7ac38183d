/*
 * Scores a thick ring at one centre or at every centre of a window. The single and window searches
 * all go through layAllRadii, which lays the lines once and reuses them until the first radius or
 * the placement serial changes. A position is then scored by shifting those same lines. Thresholds
 * are applied last, to finished scores.
 */
#include "engine/FullCirclePattern.h"

int FullCirclePattern::setItemCount() {
    return m_spokes * m_samples * m_radiusSpan;
}

void FullCirclePattern::layAllRadii(int firstRadius, int x, int y) {
    beginTry(firstRadius, x, y);
    // The rings do not depend on (x, y): lay them again only when the radii or the lines have changed.
    if (m_placedFirst != m_firstRadius || m_placedSerial != m_placements) {
        m_nextItem = 0;
        for (int r = m_firstRadius; r <= m_lastRadius; ++r) {
            // The offset gives every ring the same centre: with a last radius of 12, the ring of
            // radius 10 is shifted by 2 and is centred on 2 + 10 = 12, like the outermost one.
            PlaceItems(r, m_lastRadius - r);
        }
        m_placedFirst = m_firstRadius;
        m_placedSerial = m_placements;
    }
    m_bestRadius = m_lastRadius;
}

float FullCirclePattern::scoreAllRadii(int firstRadius, int x, int y) {
    layAllRadii(firstRadius, x, y);
    // The lines are centred on (last, last), so this shift brings their centre to (x, y).
    return score(x - m_lastRadius, y - m_lastRadius);
}

void FullCirclePattern::scoreAllRadiiWindow(int firstRadius, const SearchRect& window, std::vector<float>& scores) {
    scores.assign(window.positions(), 0.0f);
    // Laid as the last call, at (x1, y1), lays them; the same lines serve every position.
    layAllRadii(firstRadius, window.x1, window.y1);
    // The image is compared by address only: a caller that changes its pixels must call
    // keepWindowScores again to drop the kept scores.
    const bool same = m_kept.valid && m_kept.firstRadius == firstRadius && m_kept.window.x0 == window.x0 &&
                      m_kept.window.x1 == window.x1 && m_kept.window.y0 == window.y0 && m_kept.window.y1 == window.y1 &&
                      m_kept.image == m_image && m_kept.serial == m_placedSerial;
    if (m_keepWindowScores && same) {
        scores = m_kept.scores;
        m_lastScore = scores.back();
        return;
    }
    // One block holds four arrays of m_itemCount values each, in the order ax, ay, bx, by.
    std::vector<std::int16_t> points(4 * static_cast<std::size_t>(m_itemCount));
    std::int16_t* ax = points.data();
    std::int16_t* ay = ax + m_itemCount;
    std::int16_t* bx = ay + m_itemCount;
    std::int16_t* by = bx + m_itemCount;
    for (int i = 0; i < m_itemCount; ++i) {
        const ILine& line = item(i);
        ax[i] = line.a().x();
        ay[i] = line.a().y();
        bx[i] = line.b().x();
        by[i] = line.b().y();
    }
    const int last = m_lastRadius;
    if (scoreWindow(ax, ay, bx, by, m_itemCount, window.x0 - last, window.x1 - last, window.y0 - last, window.y1 - last,
                    scores.data())) {
        m_lastScore = scores.back();
        if (m_keepWindowScores) {
            m_kept = {true, firstRadius, window, m_image, m_placedSerial, scores};
        }
        return;
    }
    // When scoreWindow returns false, each position is scored on its own, still from the lines
    // already laid.
    for (int y = window.y0; y <= window.y1; ++y) {
        for (int x = window.x0; x <= window.x1; ++x) {
            scores[window.slot(x, y)] = scoreAllRadii(firstRadius, x, y);
        }
    }
}

void FullCirclePattern::firstAboveWindow(int firstRadius, const SearchRect& window, float threshold,
                                         std::vector<float>& scores) {
    scoreAllRadiiWindow(firstRadius, window, scores);
    // Only the caller's vector is zeroed; the kept copy holds the raw scores, so a second search
    // with a lower threshold loses nothing.
    for (float& s : scores) {
        s = s >= threshold ? s : 0.0f;
    }
}

void FullCirclePattern::bestRadiusWindow(int firstRadius, const SearchRect& window, std::vector<float>& scores) {
    scoreAllRadiiWindow(firstRadius, window, scores);
}

float FullCirclePattern::firstAbove(int firstRadius, int x, float threshold, int y) {
    const float s = scoreAllRadii(firstRadius, x, y);
    return s >= threshold ? s : 0.0f;
}

float FullCirclePattern::bestRadius(int firstRadius, int x, int y) {
    return scoreAllRadii(firstRadius, x, y);
}

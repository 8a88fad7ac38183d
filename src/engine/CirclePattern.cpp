/*
 * Looks for the centre and radius of a circle in the bound image by scoring points on spokes, and
 * their mirror images, around candidate centres. createPattern fixes the shape and must come
 * first; a search then tries a run of consecutive radii at one position or over a window, and
 * BestCentre picks the best position. Ring points are computed once per radius, in a frame whose
 * centre is (r, r), and shifted to the position being tried. Searches also leave state behind,
 * namely the best radius and the lines laid, so the window search reproduces what single tries
 * would leave.
 */
#include "engine/CirclePattern.h"

#include "engine/DialTables.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Built on the first call and then shared by the patterns, as the tables do not depend on a
// pattern's shape.
const DialTables& dialTables() {
    static const DialTables tables;
    return tables;
}

} // namespace

void CirclePattern::createPattern(int samples, int measure, int firstSample, int span, int sampleStep, int spokes) {
    if (samples < 1 || span < 1 || spokes < 1 || firstSample < 0 || firstSample > 255) {
        throw std::invalid_argument("CirclePattern: bad shape");
    }
    m_samples = samples;
    m_measure = measure;
    m_firstSample = static_cast<std::uint8_t>(firstSample);
    m_radiusSpan = span;
    m_sampleStep = sampleStep;
    m_spokes = spokes;
    m_origin = Ipoint();
    if (m_image != nullptr) {
        m_origin.bindImage(*m_image);
    }
    // Cached points depend on spokes, samples and step, so rings of the former shape must go.
    m_rings.clear();
    setLineCount(setItemCount());
    ++m_placements; // new lines: nothing is laid yet
}

int CirclePattern::setItemCount() {
    // One line for each point ring() computes, running from that point to its mirror image.
    return m_spokes * m_samples;
}

void CirclePattern::SearchWindow(SearchRect& window) const {
    const int last = m_lastRadius;
    const int width = m_image != nullptr ? m_image->width() : 0;
    const int height = m_image != nullptr ? m_image->height() : 0;
    // The window can only shrink here. It may end with x1 below x0 or y1 below y0, which
    // BestCentre takes as nothing to search.
    window.x0 = std::max(window.x0, last);
    window.y0 = std::max(window.y0, last);
    window.x1 = std::min(window.x1, width - last);
    window.y1 = std::min(window.y1, height - last);
}

void CirclePattern::beginTry(int firstRadius, int x, int y) {
    m_firstRadius = firstRadius;
    // Both ends are included: first radius 100 with a span of 20 tries 100 to 119.
    m_lastRadius = firstRadius + m_radiusSpan - 1;
    m_origin.moveTo(x, y);
}

float CirclePattern::scoreRadius(int r, int x, int y) {
    const PlacedRing& placed = ring(r, 0);
    const int count = static_cast<int>(placed.ax.size());
    if (canScorePoints(count)) {
        // The offset carries the ring's own centre (r, r) to (x, y). For r = 100 at (500, 400) it
        // is (400, 300), so ring point (200, 100) falls on (600, 400) and its mirror (0, 100) on
        // (400, 400).
        return scorePoints(placed.ax.data(), placed.ay.data(), count, r, x - r, y - r);
    }
    m_nextItem = 0;
    PlaceItems(r, 0);
    return score(x - r, y - r);
}

void CirclePattern::layRadius(int r) {
    // The lines end where the last radius tried put them, as if each radius had been laid in turn.
    m_nextItem = 0;
    PlaceItems(r, 0);
}

float CirclePattern::bestRadius(int firstRadius, int x, int y) {
    beginTry(firstRadius, x, y);
    float best = -1.0f;
    for (int r = m_firstRadius; r <= m_lastRadius; ++r) {
        const float s = scoreRadius(r, x, y);
        // Starting from -1 lets a score of 0 set the radius, and a tie goes to the larger one:
        // 0.4, 0.7, 0.7 for radii 100 to 102 gives 102.
        if (s >= best) {
            m_bestRadius = r;
            best = s;
        }
    }
    layRadius(m_lastRadius);
    return best;
}

float CirclePattern::firstAbove(int firstRadius, int x, float threshold, int y) {
    beginTry(firstRadius, x, y);
    for (int r = m_firstRadius; r <= m_lastRadius; ++r) {
        const float s = scoreRadius(r, x, y);
        // Stops at the first radius that is good enough, even if a later one would score higher.
        // When none is, the result is 0 and m_bestRadius keeps its earlier value.
        if (s >= threshold) {
            m_bestRadius = r;
            layRadius(r);
            return s;
        }
    }
    layRadius(m_lastRadius);
    return 0.0f;
}

void CirclePattern::firstAboveWindow(int firstRadius, const SearchRect& window, float threshold,
                                     std::vector<float>& scores) {
    scores.assign(window.positions(), 0.0f);
    for (int y = window.y0; y <= window.y1; ++y) {
        for (int x = window.x0; x <= window.x1; ++x) {
            scores[window.slot(x, y)] = firstAbove(firstRadius, x, threshold, y);
        }
    }
}

void CirclePattern::bestRadiusWindow(int firstRadius, const SearchRect& window, std::vector<float>& scores) {
    const std::size_t positions = window.positions();
    // Each radius over the whole window, counted a row of positions at a time; the best radius of each
    // position as bestRadius finds it (later radii win ties).
    beginTry(firstRadius, window.x1, window.y1);
    std::vector<float> best(positions, -1.0f);
    std::vector<float> radiusScores(positions);
    std::vector<std::int16_t> bx;
    std::vector<std::int16_t> by;
    int lastBestRadius = m_bestRadius;
    bool counted = true;
    for (int r = m_firstRadius; r <= m_lastRadius && counted; ++r) {
        const PlacedRing& placed = ring(r, 0);
        const int count = static_cast<int>(placed.ax.size());
        bx.resize(placed.ax.size());
        by.resize(placed.ay.size());
        for (std::size_t i = 0; i < placed.ax.size(); ++i) {
            bx[i] = static_cast<std::int16_t>(2 * r - placed.ax[i]);
            by[i] = static_cast<std::int16_t>(2 * r - placed.ay[i]);
        }
        // A refusal ends the radius loop, and the counted test in the next loop keeps the unfilled
        // scores out of best.
        counted = scoreWindow(placed.ax.data(), placed.ay.data(), bx.data(), by.data(), count, window.x0 - r,
                              window.x1 - r, window.y0 - r, window.y1 - r, radiusScores.data());
        for (std::size_t i = 0; counted && i < positions; ++i) {
            if (radiusScores[i] >= best[i]) {
                best[i] = radiusScores[i];
                // The last slot stands for (x1, y1), the position a one-by-one search would try
                // last, so its best radius is the one to leave behind.
                if (i + 1 == positions) {
                    lastBestRadius = r;
                }
            }
        }
    }
    if (!counted) {
        // Partial results are dropped and each position is searched singly, which also leaves the
        // pattern's state as required without the steps below.
        scores.assign(positions, 0.0f);
        for (int y = window.y0; y <= window.y1; ++y) {
            for (int x = window.x0; x <= window.x1; ++x) {
                scores[window.slot(x, y)] = bestRadius(firstRadius, x, y);
            }
        }
        return;
    }
    scores = std::move(best);
    // As the last call, at (x1, y1), leaves the pattern: its best radius, the score of its last radius, and
    // the lines of the last radius laid.
    m_bestRadius = lastBestRadius;
    // Needs at least one position; BestCentre returns before this for an empty window.
    m_lastScore = radiusScores.back();
    layRadius(m_lastRadius);
}

// Use the returned reference before asking for another radius, since adding a ring may move the
// stored ones.
const CirclePattern::PlacedRing& CirclePattern::ring(int r, int o) {
    for (const PlacedRing& placed : m_rings) {
        if (placed.r == r && placed.o == o) {
            return placed;
        }
    }
    const DialTables& dial = dialTables();
    const int f = r + o;
    PlacedRing placed;
    placed.r = r;
    placed.o = o;
    // With 8 spokes they stand 180 dial steps apart, so spoke 1, sample 2 and a sample step of 3
    // give dial step 180 + 6 = 186.
    for (int c = 0; c < m_spokes; ++c) {
        for (int g = m_firstSample; g < m_firstSample + m_samples; ++g) {
            // Spokes over half a turn (1440 dial steps); the mirrored points give the other half.
            const int k = ((1440 / m_spokes) * c + g * m_sampleStep) % DialTables::kSteps;
            // The remainder keeps the sign of a negative sample step, so it is brought back into
            // the dial's range before the table lookup.
            const int kk = k < 0 ? k + DialTables::kSteps : k;
            placed.ax.push_back(static_cast<std::int16_t>(dial.pointX(f, r, kk)));
            placed.ay.push_back(static_cast<std::int16_t>(dial.pointY(f, r, kk)));
        }
    }
    m_rings.push_back(std::move(placed));
    return m_rings.back();
}

void CirclePattern::PlaceItems(int r, int o) {
    ++m_placements;
    const PlacedRing& placed = ring(r, o);
    const int f = r + o;
    for (std::size_t i = 0; i < placed.ax.size() && m_nextItem < m_itemCount; ++i) {
        ILine& line = m_items[static_cast<std::size_t>(m_nextItem)];
        line.a().moveTo(placed.ax[i], placed.ay[i]);
        // Mirrors the point through the centre (f, f): with r = 100 and o = 5, (205, 105) gives
        // (5, 105).
        line.b().moveTo(2 * f - placed.ax[i], 2 * f - placed.ay[i]);
        ++m_nextItem;
    }
}

CentreMatch CirclePattern::BestCentre(int radius, SearchRect window) {
    SearchWindow(window);
    CentreMatch match;
    if (window.x1 < window.x0 || window.y1 < window.y0) {
        return match;
    }
    // Scored a row at a time (neighbouring x read the same bytes), then compared in scan order.
    std::vector<float> scores;
    bestRadiusWindow(radius, window, scores);
    float best = 0.0f;
    for (int x = window.x0; x <= window.x1; ++x) {
        for (int y = window.y0; y <= window.y1; ++y) {
            const float s = scores[window.slot(x, y)];
            // Ties go to the later position, with x compared before y: equal scores at (10, 40)
            // and (12, 5) give (12, 5). The pattern's m_bestRadius still belongs to the window's
            // last corner, not to this match.
            if (s >= best) {
                best = s;
                match.x = x;
                match.y = y;
                match.score = s;
                match.tried = true;
            }
        }
    }
    return match;
}

#pragma once

#include "engine/figure.h"

#include <cstdint>
#include <vector>

// A window of centre positions to try, bounds included.
struct SearchRect {
    int x0 = 0;
    int x1 = -1;
    int y0 = 0;
    int y1 = -1;

    // A window's scores are kept column by column: (x, y) inside it sits at slot(x, y) of positions().
    [[nodiscard]] std::size_t positions() const {
        return static_cast<std::size_t>(x1 - x0 + 1) * static_cast<std::size_t>(y1 - y0 + 1);
    }
    [[nodiscard]] std::size_t slot(int x, int y) const {
        return static_cast<std::size_t>(x - x0) * static_cast<std::size_t>(y1 - y0 + 1) +
               static_cast<std::size_t>(y - y0);
    }
};

// The outcome of a window search: the best-scoring centre ((-1, -1) when no position was tried) and its
// score.
struct CentreMatch {
    int x = -1;
    int y = -1;
    float score = 0.0f;
    bool tried = false; // at least one position was scored
};

// A ring pattern: `spokes` spokes over half a turn, each with `samples` points every `sampleStep` dial steps,
// every point paired with its mirror through the centre, so the pairs cover the whole ring. Tried at one
// radius after another (BestRadius) or against a threshold (FirstAbove).
class CirclePattern : public figure {
public:
    CirclePattern() = default;
    ~CirclePattern() override = default;

    // Stores the shape, then makes setItemCount() lines.
    void createPattern(int samples, int measure, int firstSample, int span, int sampleStep, int spokes);

    // Number of lines the pattern needs (slot 1): spokes x samples.
    virtual int setItemCount();
    // Clamps a window with the last radius of the previous use, so that the rings stay inside the image
    // (slot 2).
    virtual void SearchWindow(SearchRect& window) const;
    // The score of the first radius from `firstRadius` on that reaches the threshold, 0 when none does (slot 3).
    virtual float firstAbove(int firstRadius, int x, float threshold, int y);
    // The best score over the radii from `firstRadius` on, the best radius kept; later radii win ties (slot 4).
    virtual float bestRadius(int firstRadius, int x, int y);

    // firstAbove and bestRadius at every position of a window, into scores[(x - x0) * rows + (y - y0)] (resized
    // to fit); the pattern is left as the calls in scan order (y outer, x inner) leave it.
    virtual void firstAboveWindow(int firstRadius, const SearchRect& window, float threshold,
                                  std::vector<float>& scores);
    virtual void bestRadiusWindow(int firstRadius, const SearchRect& window, std::vector<float>& scores);

    // Lays the spokes of radius r around (r + o, r + o) into the next lines.
    void PlaceItems(int r, int o);

    // The best-scoring centre of the window (clamped by SearchWindow); equal scores later in the scan win.
    CentreMatch BestCentre(int radius, SearchRect window);

    int firstRadius() const { return m_firstRadius; }
    int radiusSpan() const { return m_radiusSpan; }
    int lastRadius() const { return m_lastRadius; }
    int samplesPerSpoke() const { return m_samples; }
    int spokeCount() const { return m_spokes; }
    int sampleStep() const { return m_sampleStep; }
    int firstSampleIndex() const { return m_firstSample; }
    int bestRadiusFound() const { return m_bestRadius; }
    int nextItem() const { return m_nextItem; }

protected:
    // Sets first and last radius and the origin for a try at (x, y).
    void beginTry(int firstRadius, int x, int y);

    int m_firstRadius = 0;
    int m_radiusSpan = 0;
    int m_lastRadius = 0;
    int m_samples = 0;
    int m_spokes = 0;
    int m_sampleStep = 0;
    std::uint8_t m_firstSample = 0;
    int m_bestRadius = 0;
    int m_nextItem = 0;
    unsigned m_placements = 0; // counts PlaceItems calls, so that a layout can tell it is still in place

private:
    // The score of radius r tried at (x, y), read from the ring without laying the lines when possible.
    float scoreRadius(int r, int x, int y);
    void layRadius(int r);

    // Point A of every spoke sample of one (r, o), as PlaceItems computes it: the same for every try, so it
    // is computed once.
    struct PlacedRing {
        int r = 0;
        int o = 0;
        std::vector<std::int16_t> ax;
        std::vector<std::int16_t> ay;
    };
    const PlacedRing& ring(int r, int o);

    std::vector<PlacedRing> m_rings;
};

#pragma once

#include "engine/CirclePattern.h"

// A thick ring: the spokes of every radius of the span laid at once around one shared centre, scored
// together. Matches a solid disc edge (the centre hole) better than one thin ring would.
class FullCirclePattern : public CirclePattern {
public:
    FullCirclePattern() = default;

    // spokes x samples x span.
    int setItemCount() override;
    // The score when it reaches the threshold, else 0.
    float firstAbove(int firstRadius, int x, float threshold, int y) override;
    // All radii placed around (last, last) and scored once; the best radius is the last.
    float bestRadius(int firstRadius, int x, int y) override;

    // The window versions, every position scored from the same laid lines.
    void firstAboveWindow(int firstRadius, const SearchRect& window, float threshold,
                          std::vector<float>& scores) override;
    void bestRadiusWindow(int firstRadius, const SearchRect& window, std::vector<float>& scores) override;

    // Keeps the scores of the last window and gives them again for the same window, radius and lines, while the
    // image stays as it is: for a caller that searches one window twice with different thresholds.
    void keepWindowScores(bool keep) {
        m_keepWindowScores = keep;
        m_kept.valid = false;
    }

private:
    float scoreAllRadii(int firstRadius, int x, int y);
    void layAllRadii(int firstRadius, int x, int y);
    void scoreAllRadiiWindow(int firstRadius, const SearchRect& window, std::vector<float>& scores);

    int m_placedFirst = -1;
    unsigned m_placedSerial = 0;
    bool m_keepWindowScores = false;
    struct {
        bool valid = false;
        int firstRadius = 0;
        SearchRect window;
        const TMemImage* image = nullptr;
        unsigned serial = 0;
        std::vector<float> scores;
    } m_kept;
};

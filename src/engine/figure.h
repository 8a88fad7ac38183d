#pragma once

#include "engine/ILine.h"
#include "engine/Ipoint.h"

#include <cstdint>
#include <vector>

// A search pattern: a set of lines scored together at an offset. The score is the mean of the lines'
// measure, as a 32-bit float, a hair above 0 so that an empty match still beats "nothing tried", and at
// most 1.
class figure : public TImageUser {
public:
    static constexpr int kMaxItems = 2049;

    figure() = default;
    ~figure() override = default;
    figure(const figure&) = delete;
    figure& operator=(const figure&) = delete;

    // Binds the pattern and every line.
    void bindImage(const TMemImage& image) override;

    int itemCount() const { return m_itemCount; }
    // Makes `count` lines (0 to kMaxItems); existing lines keep their places.
    void setLineCount(int count);
    ILine& item(int i) { return m_items[static_cast<std::size_t>(i)]; }
    const ILine& item(int i) const { return m_items[static_cast<std::size_t>(i)]; }

    Ipoint& origin() { return m_origin; }
    const Ipoint& origin() const { return m_origin; }
    int measureIndex() const { return m_measure; }
    void setMeasureIndex(int index) { m_measure = index; }
    float lastScore() const { return m_lastScore; }

    // min(sum of measure(item, dx, dy) / item count + 0.00000001, 1) as a 32-bit float; also kept as the last
    // score. Reads the bytes directly for the two point measures: it runs ~1000 times per centre search.
    float score(int dx, int dy);

protected:
    // Whether scorePoints can stand in for score(): a point measure and `count` lines.
    bool canScorePoints(int count) const;
    // score() of the lines that point A = (ax[i], ay[i]) and B = its mirror through (f, f) would make, read
    // without laying them.
    float scorePoints(const std::int16_t* ax, const std::int16_t* ay, int count, int f, int dx, int dy);
    // score(dx, dy) of the `count` lines with points A = (ax[i], ay[i]) and B = (bx[i], by[i]) at every offset
    // of dx0..dx1 x dy0..dy1, into scores[(dx - dx0) * (dy1 - dy0 + 1) + (dy - dy0)], counted for up to 56
    // neighbouring offsets at once. False, with nothing written, unless scorePoints could stand in for
    // score() and every point of every offset lies inside the image (there the reads are plain); the last
    // score is left as it was.
    bool scoreWindow(const std::int16_t* ax, const std::int16_t* ay, const std::int16_t* bx, const std::int16_t* by,
                     int count, int dx0, int dx1, int dy0, int dy1, float* scores) const;

    std::vector<ILine> m_items;
    int m_itemCount = 0;
    Ipoint m_origin;
    int m_measure = ILine::PairAverage;
    float m_lastScore = 0.0f;

private:
    double pointSum(int setPoints, int bothSet) const;
    float keepScore(double sum);
    // The score keepScore gives for a sum, without keeping it.
    float scoreOf(double sum) const;
};

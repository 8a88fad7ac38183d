/*
 * Measures a pair of points against the bound image, with measure picking one of three methods by
 * index. The points read through their own binding, so bindImage must reach them too.
 */
#include "engine/ILine.h"

#include <cmath>

void ILine::bindImage(const TMemImage& image) {
    TImageUser::bindImage(image);
    m_a.bindImage(image);
    m_b.bindImage(image);
}

float ILine::lineAverage(int dx, int dy) const {
    if (m_sampleCount < 1) {
        return 0.0f;
    }
    int set = 0;
    for (std::int32_t i = 0; i < m_sampleCount; ++i) {
        const float fx = static_cast<float>(m_a.x() + dx) + static_cast<float>(i) * m_stepX;
        const float fy = static_cast<float>(m_a.y() + dy) + static_cast<float>(i) * m_stepY;
        // Halves round to even by default: from x = 10 in steps of 0.5, the columns read are 10,
        // 10, 11, 12.
        set += imagePixel(static_cast<std::uint16_t>(std::lrint(fx)), static_cast<std::uint16_t>(std::lrint(fy)));
    }
    return static_cast<float>(set) / static_cast<float>(m_sampleCount);
}

float ILine::measure(int index, int dx, int dy) const {
    switch (index) {
    case BothSet:
        return bothSet(dx, dy);
    case PairAverage:
        return pairAverage(dx, dy);
    case LineAverage:
        return lineAverage(dx, dy);
    default:
        return 0.0f;
    }
}

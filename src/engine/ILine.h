#pragma once

#include "engine/Ipoint.h"

#include <cstdint>

// A pair of pattern points with three ways of measuring them at an offset: both set, the mean of the two,
// or the mean of n pixels taken from A along the step vector.
class ILine : public TImageUser {
public:
    enum Measure { BothSet = 0, PairAverage = 1, LineAverage = 2 };

    ILine() = default;

    // Binds the line and both its points.
    void bindImage(const TMemImage& image) override;

    Ipoint& a() { return m_a; }
    Ipoint& b() { return m_b; }
    const Ipoint& a() const { return m_a; }
    const Ipoint& b() const { return m_b; }

    std::int32_t sampleCount() const { return m_sampleCount; }
    void setSamples(std::int32_t count, float stepX, float stepY) {
        m_sampleCount = count;
        m_stepX = stepX;
        m_stepY = stepY;
    }

    // 1 when A and B are both set at the offset, else 0.
    float bothSet(int dx, int dy) const { return m_a.pixelAt(dx, dy) != 0 && m_b.pixelAt(dx, dy) != 0 ? 1.0f : 0.0f; }
    // (A + B) / 2: 0, 0.5 or 1.
    float pairAverage(int dx, int dy) const {
        return static_cast<float>(m_a.pixelAt(dx, dy) + m_b.pixelAt(dx, dy)) / 2.0f;
    }
    // Mean of n pixels from A + (dx, dy) in steps of the step vector, each position rounded; 0 for n < 1.
    float lineAverage(int dx, int dy) const;

    // The measure of the given index (0, 1 or 2; any other index measures 0).
    float measure(int index, int dx, int dy) const;

private:
    Ipoint m_a;
    Ipoint m_b;
    std::int32_t m_sampleCount = 0;
    float m_stepX = 0.0f;
    float m_stepY = 0.0f;
};

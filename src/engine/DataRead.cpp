/*
 * Treats a trace as a closed ring, so the first and last values are neighbours both in the
 * differences and in the weighted mean.
 */
#include "engine/DataRead.h"

#include <algorithm>
#include <vector>

void DataRead::clear() const {
    std::fill_n(m_values, m_length, std::int16_t{0});
}

// The output must be another buffer: in place, each step would subtract a value already replaced
// by its difference.
void DataRead::Differences(const DataRead& out) const {
    if (m_length <= 0) {
        return;
    }
    out[0] = static_cast<std::int16_t>(m_values[0] - m_values[m_length - 1]);
    for (std::int32_t i = 1; i < m_length; ++i) {
        out[i] = static_cast<std::int16_t>(m_values[i] - m_values[i - 1]);
    }
}

void DataRead::Smooth(std::span<const int> weights) const {
    const auto count = static_cast<std::int32_t>(weights.size());
    if (count % 2 == 0 || m_length <= 0) {
        return;
    }
    int sum = 0;
    for (const int w : weights) {
        sum += w;
    }
    if (sum == 0) {
        return;
    }
    const std::int32_t half = count / 2;
    // The copy keeps later means from reading smoothed values. With weights 1, 2, 1 the ring 4, 0,
    // 0, 0 becomes 2, 1, 0, 1.
    const std::vector<std::int16_t> source(m_values, m_values + m_length);
    for (std::int32_t j = 0; j < m_length; ++j) {
        int acc = 0;
        for (std::int32_t d = -half; d <= half; ++d) {
            std::int32_t k = (j + d) % m_length;
            if (k < 0) {
                k += m_length;
            }
            const std::int32_t tap = d + half;
            acc += source[static_cast<std::size_t>(k)] * weights[static_cast<std::size_t>(tap)];
        }
        m_values[j] = static_cast<std::int16_t>(acc / sum);
    }
}

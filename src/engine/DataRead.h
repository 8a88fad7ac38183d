#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

// A view on a trace buffer of signed 16-bit values (one per dial position). It does not own the values:
// the buffers belong to the chart record, or to the caller for scratch buffers.
class DataRead {
public:
    DataRead() = default;
    DataRead(std::int16_t* values, std::int32_t length) : m_values(values), m_length(length) {}

    std::int16_t* data() const { return m_values; }
    std::int32_t length() const { return m_length; }
    std::int16_t& operator[](std::int32_t i) const { return m_values[i]; }

    // Every value becomes 0.
    void clear() const;
    // out[0] = v[0] - v[n - 1], out[i] = v[i] - v[i - 1]; out must have the same length.
    void Differences(const DataRead& out) const;
    // Cyclic weighted mean with an odd number of weights, centred on each value and read from the unsmoothed
    // values; the sum is divided by the weight sum, truncating toward 0. An even number of weights (or a
    // weight sum of 0) leaves the values unchanged.
    void Smooth(std::span<const int> weights) const;
    void Smooth(std::initializer_list<int> weights) const {
        Smooth(std::span<const int>(weights.begin(), weights.size()));
    }

private:
    std::int16_t* m_values = nullptr;
    std::int32_t m_length = 0;
};

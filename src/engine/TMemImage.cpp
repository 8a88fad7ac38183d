/*
 * Byte stream behind a 1-bit image; reads and writes share one position, which moves on by the
 * bytes copied.
 */
#include "engine/TMemImage.h"

#include <algorithm>

std::size_t TMemImage::read(std::uint8_t* out, std::size_t count) {
    if (m_position >= m_bytes.size()) {
        return 0;
    }
    const std::size_t n = std::min(count, m_bytes.size() - m_position);
    std::memcpy(out, m_bytes.data() + m_position, n);
    m_position += n;
    return n;
}

void TMemImage::write(const std::uint8_t* in, std::size_t count) {
    if (count == 0) {
        return;
    }
    // The position may lie past the end: with 4 bytes, position 10 and count 2, the size becomes
    // 12 and bytes 4 to 9 are 0.
    if (m_position + count > m_bytes.size()) {
        m_bytes.resize(m_position + count);
    }
    std::memcpy(m_bytes.data() + m_position, in, count);
    m_position += count;
}

void TMemImage::clear() {
    m_bytes.clear();
    m_position = 0;
}

void TMemImage::assign(std::vector<std::uint8_t> bytes) {
    m_bytes = std::move(bytes);
    m_position = 0;
}

#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

// A 1-bit image held as a growable byte stream: rows one after another, top row first, no header and no
// padding beyond the row size; pixel (x, y) is bit 7 - x mod 8 of byte y * rowSize + x / 8, so the leftmost
// pixel of a byte is its most significant bit. A set pixel is a trace or printed mark.
//
// The stream part (position, read, write) serves the byte copies; pixels are read straight from the bytes.
// Move-only: a scan is about 270 kB and a copy is never wanted.
class TMemImage {
public:
    TMemImage() = default;
    TMemImage(const TMemImage&) = delete;
    TMemImage& operator=(const TMemImage&) = delete;
    TMemImage(TMemImage&&) noexcept = default;
    TMemImage& operator=(TMemImage&&) noexcept = default;
    ~TMemImage() = default;

    // --- stream ---
    std::size_t size() const { return m_bytes.size(); }
    bool isEmpty() const { return m_bytes.empty(); }
    std::size_t position() const { return m_position; }
    void seek(std::size_t position) { m_position = position; }
    // Reads up to count bytes from the position; returns how many were read (fewer at the end).
    std::size_t read(std::uint8_t* out, std::size_t count);
    // Writes count bytes at the position, growing the stream as needed.
    void write(const std::uint8_t* in, std::size_t count);
    // Empties the stream (size and position 0); the image fields stay.
    void clear();
    // Sets the size; new bytes are 0.
    void resize(std::size_t size) { m_bytes.resize(size); }

    std::uint8_t* data() { return m_bytes.data(); }
    const std::uint8_t* data() const { return m_bytes.data(); }
    std::span<const std::uint8_t> bytes() const { return m_bytes; }
    std::span<std::uint8_t> bytes() { return m_bytes; }
    // Takes over a byte buffer (position 0), e.g. the bytes of the temporary image file.
    void assign(std::vector<std::uint8_t> bytes);
    // Gives the bytes away, leaving the stream empty (the image fields stay).
    std::vector<std::uint8_t> takeBytes() {
        m_position = 0;
        return std::exchange(m_bytes, {});
    }

    // --- image fields ---
    std::uint16_t height() const { return m_height; }
    std::uint16_t width() const { return m_width; }
    std::uint16_t rowSize() const { return m_rowSize; }
    void setHeight(std::uint16_t height) { m_height = height; }
    void setWidth(std::uint16_t width) { m_width = width; }
    void setRowSize(std::uint16_t rowSize) { m_rowSize = rowSize; }

    // The pixel at (x, y): 0 or 1; 0 when its byte lies beyond the image. Same result as seeking to the
    // byte and reading it through the stream, without moving the position.
    int pixel(std::uint16_t x, std::uint16_t y) const {
        const std::size_t at = static_cast<std::size_t>(y) * m_rowSize + (x >> 3);
        return at < m_bytes.size() ? (m_bytes[at] >> (7 - (x & 7))) & 1 : 0;
    }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_position = 0;
    std::uint16_t m_height = 0;
    std::uint16_t m_width = 0;
    std::uint16_t m_rowSize = 0;
};

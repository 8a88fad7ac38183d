/*
 * Turns the bytes of a 1-bit BMP into a MonoBitmap and back. Decoding is a chain of checks whose
 * order matters: lengths are proved before fields are read, and dimensions are limited before they
 * are multiplied. The first check that fails ends the decoding with its error code and reason, so
 * pixels are copied only once all have passed. Encoding writes one fixed layout, whatever header
 * the picture was read with. File access goes through the AtomicFile helpers, and nothing is kept
 * between calls.
 */
#include "engine/BmpCodec.h"

#include "engine/AtomicFile.h"

#include <cstring>
#include <system_error>

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kPaletteBytes = 8;

// Little-endian read without a bounds check: the caller must have proved that at + 3 lies inside
// the span. Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does
// not land in a sign bit.
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::int32_t s32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int32_t>(u32(b, at));
}

BmpResult failure(BmpError error, std::string reason) {
    BmpResult result;
    result.error = error;
    result.reason = std::move(reason);
    return result;
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

void putColour(std::vector<std::uint8_t>& out, std::uint32_t rgb) {
    out.push_back(static_cast<std::uint8_t>(rgb));       // blue
    out.push_back(static_cast<std::uint8_t>(rgb >> 8));  // green
    out.push_back(static_cast<std::uint8_t>(rgb >> 16)); // red
    out.push_back(0);
}

} // namespace

BmpResult decodeBmp(std::span<const std::uint8_t> bytes) {
    // The 4 bytes beyond the file header are the info header's own size field, read at offset 14
    // below; 18 bytes is therefore the least that both early reads need.
    if (bytes.size() < kFileHeaderSize + 4 || bytes[0] != 'B' || bytes[1] != 'M') {
        return failure(BmpError::NotBmp, "no BMP signature");
    }
    if (bytes.size() > kBmpMaxFileBytes) {
        return failure(BmpError::TooLarge, "file larger than " + std::to_string(kBmpMaxFileBytes) + " bytes");
    }
    const std::uint32_t pixelOffset = u32(bytes, 10);
    const std::uint32_t headerSize = u32(bytes, kFileHeaderSize);
    if (headerSize == 12) {
        return failure(BmpError::UnsupportedHeader, "OS/2 core header not supported");
    }
    // The longer headers begin with the same 40 bytes, so one set of field offsets serves all of
    // them. Limiting the size to this list also keeps the sums below small.
    if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124) {
        return failure(BmpError::UnsupportedHeader, "info header of " + std::to_string(headerSize) + " bytes");
    }
    // From here on at least 54 bytes exist, which covers every header field read below; the last
    // one ends at offset 49.
    if (bytes.size() < kFileHeaderSize + headerSize) {
        return failure(BmpError::NotBmp, "file shorter than its headers");
    }
    const std::size_t h = kFileHeaderSize;
    const std::int32_t width = s32(bytes, h + 4);
    const std::int32_t rawHeight = s32(bytes, h + 8);
    const std::uint16_t planes = u16(bytes, h + 12);
    const std::uint16_t bitCount = u16(bytes, h + 14);
    const std::uint32_t compression = u32(bytes, h + 16);
    const std::int32_t pixelsPerMetre = s32(bytes, h + 24);
    const std::uint32_t coloursUsed = u32(bytes, h + 32);

    if (planes != 1) {
        return failure(BmpError::UnsupportedDepth, std::to_string(planes) + " planes");
    }
    if (bitCount != 1) {
        return failure(BmpError::UnsupportedDepth, std::to_string(bitCount) + " bits per pixel, 1 expected");
    }
    if (compression != 0) {
        return failure(BmpError::Compressed, "compression " + std::to_string(compression) + " not supported");
    }
    // INT32_MIN has no positive counterpart, so it must be refused before the height is negated
    // below.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) {
        return failure(BmpError::BadDimensions,
                       "size " + std::to_string(width) + " x " + std::to_string(rawHeight) + " not valid");
    }
    const bool topDown = rawHeight < 0;
    const std::int32_t height = topDown ? -rawHeight : rawHeight;
    if (width > kBmpMaxSide || height > kBmpMaxSide) {
        return failure(BmpError::BadDimensions, "size " + std::to_string(width) + " x " + std::to_string(height) +
                                                    " above the limit of " + std::to_string(kBmpMaxSide));
    }
    // A count of 0 stands for the full palette of the bit depth, which is 2 entries at 1 bit per
    // pixel.
    if (coloursUsed != 0 && coloursUsed != 2) {
        return failure(BmpError::BadPalette, std::to_string(coloursUsed) + " palette entries, 2 expected");
    }
    const std::size_t paletteAt = kFileHeaderSize + headerSize;
    // The palette follows the info header directly and must end before the pixels start: with a
    // 40-byte header it takes offsets 54 to 61, so the pixel offset must be at least 62.
    if (paletteAt + kPaletteBytes > pixelOffset || paletteAt + kPaletteBytes > bytes.size()) {
        return failure(BmpError::BadPalette, "palette outside the file");
    }
    // The amount of data comes from the checked dimensions; the image size and file size stored in
    // the headers are not consulted.
    const std::size_t rowSize = static_cast<std::size_t>(MonoBitmap::rowSizeFor(width));
    const std::size_t dataBytes = rowSize * static_cast<std::size_t>(height);
    // The offset is compared first because the subtraction is unsigned: with an offset past the
    // end it would wrap to a huge number and the second test would pass.
    if (pixelOffset > bytes.size() || bytes.size() - pixelOffset < dataBytes) {
        return failure(BmpError::Truncated, "pixel data needs " + std::to_string(dataBytes) + " bytes from offset " +
                                                std::to_string(pixelOffset) + ", file has " +
                                                std::to_string(bytes.size()));
    }

    const std::uint8_t* source = bytes.data() + pixelOffset;
    // Bottom-up rows, the usual case, are taken as they are, without clearing them first.
    std::vector<std::uint8_t> rows;
    if (!topDown) {
        rows.assign(source, source + dataBytes);
    } else {
        rows.resize(dataBytes);
        for (std::int32_t y = 0; y < height; ++y) {
            // Mirrors the row order: with a height of 3, source rows 0, 1 and 2 land in stored
            // rows 2, 1 and 0.
            std::memcpy(rows.data() + static_cast<std::size_t>(height - 1 - y) * rowSize, source + y * rowSize,
                        rowSize);
        }
    }
    BmpResult result;
    result.bitmap = MonoBitmap::fromStoredRows(width, height, std::move(rows));
    // Palette entries are stored blue, green, red, unused; bytes 10 20 30 00 (hex) become
    // 0x302010. This is the reverse of putColour, which must keep the same order.
    const auto colour = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
               bytes[at];
    };
    result.bitmap.setPalette(colour(paletteAt), colour(paletteAt + 4));
    result.bitmap.setPixelsPerMetre(pixelsPerMetre);
    return result;
}

BmpResult readBmpFile(const std::filesystem::path& path) {
    std::error_code ec;
    // With an error code given, exists() also returns false when the path cannot be examined, so
    // that case is reported as NotFound too.
    if (!std::filesystem::exists(path, ec)) {
        return failure(BmpError::NotFound, "file not found: " + path.string());
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!readWholeFile(path, kBmpMaxFileBytes, bytes, &error)) {
        // On failure file_size() returns the largest possible value, which would pass for a too
        // large file; hence the test of ec, which has to come after the call that sets it.
        const bool tooLarge = std::filesystem::file_size(path, ec) > kBmpMaxFileBytes && !ec;
        return failure(tooLarge ? BmpError::TooLarge : BmpError::Unreadable, error);
    }
    BmpResult result = decodeBmp(bytes);
    if (!result.ok()) {
        result.reason = path.filename().string() + ": " + result.reason;
    }
    return result;
}

// Rows are appended as stored, bottom row first, and the height is written as a positive number to
// match. The pixels start at 14 + 40 + 8 = 62, and the field order below is the file layout, so no
// line can move.
std::vector<std::uint8_t> encodeBmp(const MonoBitmap& bitmap) {
    const std::size_t dataBytes = bitmap.storedRows().size();
    const std::size_t offset = kFileHeaderSize + kInfoHeaderSize + kPaletteBytes;
    std::vector<std::uint8_t> out;
    out.reserve(offset + dataBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, static_cast<std::uint32_t>(offset + dataBytes));
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>(offset));
    put32(out, kInfoHeaderSize);
    put32(out, static_cast<std::uint32_t>(bitmap.width()));
    put32(out, static_cast<std::uint32_t>(bitmap.height()));
    put16(out, 1);
    put16(out, 1);
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>(dataBytes));
    // Horizontal and vertical resolution get the same value, since the bitmap holds only one;
    // decodeBmp takes it back from the horizontal field.
    put32(out, static_cast<std::uint32_t>(bitmap.pixelsPerMetre()));
    put32(out, static_cast<std::uint32_t>(bitmap.pixelsPerMetre()));
    put32(out, 2);
    put32(out, 2);
    putColour(out, bitmap.paletteColour(0));
    putColour(out, bitmap.paletteColour(1));
    out.insert(out.end(), bitmap.storedRows().begin(), bitmap.storedRows().end());
    return out;
}

bool writeBmpFile(const std::filesystem::path& path, const MonoBitmap& bitmap, std::string* error) {
    // Refused before any file is touched, so an existing file at the path stays as it was.
    if (bitmap.isEmpty()) {
        if (error) {
            *error = "empty bitmap";
        }
        return false;
    }
    return writeFileAtomically(path, encodeBmp(bitmap), error);
}

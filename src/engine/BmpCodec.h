#pragma once

#include "engine/MonoBitmap.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// Reader and writer of 1-bit BMP files (the scan file format). Only uncompressed 1-bit pictures with a
// two-colour palette are accepted; everything else is refused with a reason, and no read ever goes past
// the bytes given.

enum class BmpError {
    None,
    NotFound,          // the file does not exist
    Unreadable,        // the file exists but cannot be read
    TooLarge,          // the file is larger than any scan could be
    NotBmp,            // no "BM" signature, or too short for the headers
    UnsupportedHeader, // an info header this reader does not know (OS/2 core header, odd sizes)
    UnsupportedDepth,  // not 1 bit per pixel, or not one plane
    Compressed,        // any compression
    BadPalette,        // palette count other than 2, or palette outside the file
    BadDimensions,     // width or height zero, negative width, or sides beyond the limit
    Truncated,         // the pixel array reaches past the end of the file
    WriteFailed,       // the file could not be written
};

// Largest accepted side in pixels and largest accepted file: well above any flatbed scan.
constexpr int kBmpMaxSide = 20000;
constexpr std::uintmax_t kBmpMaxFileBytes = std::uintmax_t{64} * 1024u * 1024u;

struct BmpResult {
    MonoBitmap bitmap;
    BmpError error = BmpError::None;
    std::string reason; // readable explanation when error != None

    bool ok() const { return error == BmpError::None; }
};

// Decodes a whole BMP file held in memory. Top-down files are stored bottom row first like every other
// bitmap, so the rows always come out in the usual BMP order. This is also the fuzzing entry point.
BmpResult decodeBmp(std::span<const std::uint8_t> bytes);

// Reads and decodes a file (at most kBmpMaxFileBytes).
BmpResult readBmpFile(const std::filesystem::path& path);

// The complete file image of a bitmap: 14-byte file header, 40-byte info header, two palette entries,
// rows bottom first.
std::vector<std::uint8_t> encodeBmp(const MonoBitmap& bitmap);

// Writes the bitmap through a temporary file beside `path` and a rename, so a failure never leaves a
// half-written file. False with `error` filled when it fails.
bool writeBmpFile(const std::filesystem::path& path, const MonoBitmap& bitmap, std::string* error = nullptr);

#pragma once

#include "engine/TMemImage.h"

#include <cstdint>

class DialTables;
class MonoBitmap;
struct ImportCounters;

// Operations on 1-bit memory images. They work on the bytes directly and give the same results as the
// byte-at-a-time stream reads they replace.

// When the image holds at least one byte: width = the given width, row size = width / 8 and height =
// size / row size. An empty image (or a width below 8) is left unchanged.
void SetImageWidth(TMemImage& image, std::uint16_t width);

// 0 or 1: bit (128 >> x mod 8) of byte y * rowSize + x / 8; 0 beyond the image.
inline int ReadPixel(const TMemImage& image, std::uint16_t x, std::uint16_t y) {
    return image.pixel(x, y);
}

// Copies the side x side square whose top-left pixel is bit `startBit` of the source (row * source width +
// column) into the destination, which becomes side x side with row size side / 8. Each destination row is
// read as rowSize + 1 source bytes shifted left by startBit mod 8; source bytes outside the image count
// as 0, also for a start bit before the first row.
void CutSquare(TMemImage& destination, const TMemImage& source, std::int64_t startBit, std::uint16_t side);

// Turns a square image about its centre by `angle` dial steps (1/2880 turn), clockwise with the top row
// up. Pixels whose source lies outside stay unset.
void RotateImage(TMemImage& image, int angle, const DialTables& dial);
// As RotateImage, exact only within `radius` pixels of the centre: pixels farther out may stay unset. For a turned
// disc of which only the middle is read.
void RotateImageWithin(TMemImage& image, int angle, const DialTables& dial, int radius);
// As RotateImage, with every copied pixel inverted (pixels from outside stay unset).
void RotateInvertImage(TMemImage& image, int angle, const DialTables& dial);

// Rows of an imported bitmap: the counters are the engine's row size, row count and image size.
struct ImportCounters {
    std::int32_t rowSize = 0;
    std::int32_t rowCount = 0;
    std::int32_t imageSize = 0;
};

// Puts the bitmap's stored rows (bottom row first, padded to 4 bytes) into the target, sets the counters
// and returns FlipRows(target, invert): the number of all-zero bytes met while inverting. The target's
// width and height are not set; the caller calls SetImageWidth(rowSize * 8) afterwards.
std::int32_t ImportBitmap(TMemImage& target, const MonoBitmap& bitmap, bool invert, ImportCounters& counters);

// Reverses the row order of the target in place (rows of counters.rowSize bytes, counters.rowCount of
// them) and inverts every byte when asked; an odd middle row is inverted once in place. Returns the
// number of source bytes that were 0 met while inverting (0 without inversion).
std::int32_t FlipRows(TMemImage& target, bool invert, const ImportCounters& counters);

// Copies the source's bytes from its position to its end, inverted, to the target's position; counts the
// source bytes that were 0. With rewind both streams are first put at their start.
std::int32_t CopyInverted(TMemImage& source, TMemImage& target, bool rewind);

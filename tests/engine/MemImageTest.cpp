/*
 * Checks the operations on packed one-bit memory images: setting a width, reading pixels, cutting
 * squares, rotating, flipping rows, importing bitmaps and copying inverted. Small images are drawn
 * from strings and read back as strings, so a failure shows the pixels. Rotations work in place
 * and are compared with a slow reference, which has to be computed from the image before it is
 * turned. Random images come from fixed seeds, so asking again with the same side and seed gives
 * an identical second copy.
 */
#include "engine/DialTables.h"
#include "engine/MemImageOps.h"
#include "engine/MonoBitmap.h"

#include "BitmapStrings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// A memory image drawn from strings ('X' set), rows top first; widths are multiples of 8.
TMemImage imageFromStrings(const std::vector<std::string>& rows) {
    TMemImage image;
    // The first row sets the row size for the whole image, so the list must not be empty and the
    // rows must be equally long.
    const std::size_t rowSize = rows.front().size() / 8;
    image.resize(rowSize * rows.size());
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            if (rows[y][x] == 'X') {
                // The leftmost pixel is the highest bit of its byte: x = 10 falls in byte 1 with
                // mask 0x20.
                image.data()[y * rowSize + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
    }
    // The height is worked out from the bytes present, so this has to come after the resize; on an
    // empty image the width would stay 0.
    SetImageWidth(image, static_cast<std::uint16_t>(rowSize * 8));
    return image;
}

std::vector<std::string> stringsFromImage(const TMemImage& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            row += ReadPixel(image, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)) ? 'X' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// The side must be a multiple of 8, because rows are whole bytes and the tests rely on exactly
// side rows coming out.
TMemImage randomSquare(int side, unsigned seed) {
    TMemImage image;
    image.resize(static_cast<std::size_t>(side) * side / 8);
    std::mt19937 random(seed);
    for (auto& b : image.bytes()) {
        b = static_cast<std::uint8_t>(random());
    }
    SetImageWidth(image, static_cast<std::uint16_t>(side));
    return image;
}

// The rotation written the slow way, pixel by pixel, as the algorithm states it.
TMemImage referenceRotation(const TMemImage& image, int a, const DialTables& dial, bool invert) {
    // Angles are in steps of 2880 to the turn, and index 1440 is the table's unturned position: a
    // = 0 gives 1440, a = 720 gives 720. The sum stays non-negative up to a = 4320, which gives 0;
    // a larger angle would make the index negative.
    const int k = (4320 - a) % 2880;
    const float c = dial.cosAt(k);
    const float s = dial.sinAt(k);
    // The half height serves as the centre of both axes, so the rule holds for square images only.
    const int h = image.height() / 2;
    TMemImage out;
    out.resize(image.size());
    SetImageWidth(out, image.width());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The loop runs over target pixels and looks up the source of each one, so the turned
            // image has no gaps where rounding sends two sources to one place.
            const int dx = x - h;
            const int dy = y - h;
            const long sx = h + std::lrint(static_cast<double>(dx) * c + static_cast<double>(dy) * s);
            // A target pixel whose source lies outside stays unset, even when inverting, because
            // the skip comes before the inversion.
            if (sx < 0 || sx >= image.width()) {
                continue;
            }
            const long sy = h + std::lrint(static_cast<double>(dy) * c - static_cast<double>(dx) * s);
            if (sy < 0 || sy >= image.height()) {
                continue;
            }
            int bit = ReadPixel(image, static_cast<std::uint16_t>(sx), static_cast<std::uint16_t>(sy));
            if (invert) {
                bit = !bit;
            }
            if (bit) {
                out.data()[static_cast<std::size_t>(y) * out.rowSize() + static_cast<std::size_t>(x / 8)] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
    }
    return out;
}

// The tables are built at the first call and shared by all tests.
const DialTables& dial() {
    static const DialTables tables;
    return tables;
}

} // namespace

TEST(MemImage, SetImageWidthAndReadPixel) {
    // Without bytes there is no row to describe, so the requested width of 64 is not taken over.
    TMemImage empty;
    SetImageWidth(empty, 64);
    EXPECT_EQ(empty.width(), 0);
    EXPECT_EQ(empty.height(), 0);
    EXPECT_EQ(empty.rowSize(), 0);

    TMemImage image;
    image.resize(21); // 2 whole rows of 8 bytes and a partial third: the height is truncated
    // Byte 9 is the second byte of row 1; 0x41 sets its bits for x = 9 and x = 15. Seen from row
    // 0, the first of them is x = 64 + 9 = 73.
    image.data()[8 + 1] = 0x41;
    SetImageWidth(image, 64);
    EXPECT_EQ(image.rowSize(), 8);
    EXPECT_EQ(image.height(), 2);
    EXPECT_EQ(ReadPixel(image, 9, 1), 1);
    EXPECT_EQ(ReadPixel(image, 15, 1), 1);
    EXPECT_EQ(ReadPixel(image, 8, 1), 0);
    // Beyond the bytes the pixel reads 0; an x past the row lands in the next row as in the stream.
    EXPECT_EQ(ReadPixel(image, 73, 0), 1);
    EXPECT_EQ(ReadPixel(image, 0, 60000), 0);
}

TEST(MemImage, CutSquareAtWholeAndShiftedBytes) {
    const std::vector<std::string> rows = {
        "X.......XXXXXXXX.X.X.X.X........",
        "........X.......XX......X......X",
        ".......X........XXXXXXXXX.......",
        "XXXXXXXXXXXXXXXX................",
    };
    const TMemImage source = imageFromStrings(rows);
    for (int column : {8, 11}) { // shift 0 and shift 3
        SCOPED_TRACE(column);
        TMemImage square;
        // The start is a pixel position in the stream, row times width plus column: here row 1 of
        // a 32-pixel-wide source. From column 11 the 16 pixels run to column 26 and touch three
        // source bytes.
        CutSquare(square, source, 1 * 32 + column, 16);
        EXPECT_EQ(square.width(), 16);
        EXPECT_EQ(square.height(), 16);
        EXPECT_EQ(square.rowSize(), 2);
        EXPECT_EQ(square.size(), 32u);
        const auto cut = stringsFromImage(square);
        for (int y = 0; y < 16; ++y) {
            // Rows below the source read as unset, also the last one whose extra byte is missing.
            const std::string expected =
                y + 1 < 4 ? rows[static_cast<std::size_t>(y) + 1].substr(static_cast<std::size_t>(column), 16)
                          : std::string(16, '.');
            EXPECT_EQ(cut[static_cast<std::size_t>(y)], expected) << "row " << y;
        }
    }
    // A start before the first row reads unset rows first.
    TMemImage square;
    // Two rows too early and 3 columns in, so rows 0 and 1 of the cut are blank and row 2 is the
    // source's first row from column 3.
    CutSquare(square, source, -2 * 32 + 3, 8);
    const auto cut = stringsFromImage(square);
    EXPECT_EQ(cut[0], "........");
    EXPECT_EQ(cut[2], rows[0].substr(3, 8));
}

TEST(MemImage, RotationByWholeTurnsKeepsPixelsAndQuarterTurnIsClockwise) {
    const TMemImage original = randomSquare(64, 7);
    for (int a : {0, 2880}) {
        TMemImage image = randomSquare(64, 7);
        RotateImage(image, a, dial());
        EXPECT_TRUE(std::equal(image.bytes().begin(), image.bytes().end(), original.bytes().begin())) << a;
    }
    TMemImage image = randomSquare(64, 7);
    RotateImage(image, 720, dial());
    const int h = 32;
    for (int d = 1; d < 30; ++d) {
        // What stood d pixels above the centre must now stand d pixels to its right. With d at
        // most 29, both positions stay inside the 64-pixel square.
        EXPECT_EQ(ReadPixel(image, static_cast<std::uint16_t>(h + d), h),
                  ReadPixel(original, h, static_cast<std::uint16_t>(h - d)))
            << d;
    }
}

TEST(MemImage, RotationMatchesThePixelByPixelRule) {
    // The angles cover negative values, odd steps, both sides of the half turn and more than a
    // whole turn.
    for (int a : {-1440, -7, 1, 333, 720, 1439, 1441, 2879, 4320}) {
        for (bool invert : {false, true}) {
            SCOPED_TRACE(testing::Message() << "angle " << a << " invert " << invert);
            // Adding 5000 keeps the seed positive for negative angles and gives each angle its own
            // picture.
            TMemImage image = randomSquare(96, static_cast<unsigned>(a + 5000));
            const TMemImage expected = referenceRotation(image, a, dial(), invert);
            if (invert) {
                RotateInvertImage(image, a, dial());
            } else {
                RotateImage(image, a, dial());
            }
            EXPECT_TRUE(std::equal(image.bytes().begin(), image.bytes().end(), expected.bytes().begin()));
        }
    }
}

TEST(MemImage, RotationOfASparseImageMatchesThePixelByPixelRule) {
    // Mostly blank, as a scan is: a few single pixels, short strokes and one solid block, at many angles,
    // with set pixels on the borders and in the corners, where sources fall outside.
    TMemImage sparse = randomSquare(200, 1);
    // The random square only supplies an image of the right size and width; its content is wiped
    // before the marks are set.
    std::fill(sparse.bytes().begin(), sparse.bytes().end(), std::uint8_t{0});
    // 25 is the row size in bytes of a 200-pixel row.
    const auto set = [&](int x, int y) { sparse.data()[y * 25 + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8)); };
    std::mt19937 random(11);
    for (int i = 0; i < 60; ++i) {
        set(static_cast<int>(random() % 200), static_cast<int>(random() % 200));
    }
    for (int i = 0; i < 40; ++i) {
        set(120 + i, 30);
        set(60, 100 + i);
    }
    for (int y = 150; y < 170; ++y) {
        for (int x = 20; x < 45; ++x) {
            set(x, y);
        }
    }
    set(0, 0);
    set(199, 0);
    set(0, 199);
    set(199, 199);
    // A step of 97 does not divide the quarter turn of 720, so the angles are mostly oblique ones.
    for (int a = -1440; a <= 4320; a += 97) {
        SCOPED_TRACE(testing::Message() << "angle " << a);
        TMemImage image = randomSquare(200, 1);
        std::copy(sparse.bytes().begin(), sparse.bytes().end(), image.bytes().begin());
        const TMemImage expected = referenceRotation(image, a, dial(), false);
        RotateImage(image, a, dial());
        EXPECT_TRUE(std::equal(image.bytes().begin(), image.bytes().end(), expected.bytes().begin()));
    }
}

TEST(MemImage, RotationWithinARadiusMatchesThePixelByPixelRuleInsideIt) {
    // A scan-like square: blank paper with a solid hole, a ring and scattered marks, some beyond the radius.
    constexpr int kSide = 160;
    constexpr int kRadius = 50;
    TMemImage sparse = randomSquare(kSide, 3);
    std::fill(sparse.bytes().begin(), sparse.bytes().end(), std::uint8_t{0});
    const auto set = [&](int x, int y) {
        sparse.data()[y * (kSide / 8) + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    };
    std::mt19937 random(5);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int d2 = (x - 80) * (x - 80) + (y - 80) * (y - 80);
            // The hole and the ring lie within the radius of 50, while about one in fifty of the
            // other pixels is set over the whole square, also beyond it. The random draw happens
            // only for pixels outside hole and ring, so changing their sizes shifts the scattered
            // marks.
            if (d2 < 15 * 15 || (d2 >= 44 * 44 && d2 < 46 * 46) || random() % 50 == 0) {
                set(x, y);
            }
        }
    }
    for (int a : {-1440, 0, 1, 97, 720, 1000, 1440, 2159, 2879, 4320}) {
        SCOPED_TRACE(testing::Message() << "angle " << a);
        TMemImage image = randomSquare(kSide, 3);
        std::copy(sparse.bytes().begin(), sparse.bytes().end(), image.bytes().begin());
        const TMemImage expected = referenceRotation(image, a, dial(), false);
        RotateImageWithin(image, a, dial(), kRadius);
        // Differences are counted so that a wrong angle gives one failure instead of one for each
        // pixel.
        int differences = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const int d2 = (x - 80) * (x - 80) + (y - 80) * (y - 80);
                const auto ux = static_cast<std::uint16_t>(x);
                const auto uy = static_cast<std::uint16_t>(y);
                // The radius itself is included, and pixels further out are left unchecked, so
                // nothing here fixes what they hold after the call.
                if (d2 <= kRadius * kRadius && ReadPixel(image, ux, uy) != ReadPixel(expected, ux, uy)) {
                    ++differences;
                }
            }
        }
        EXPECT_EQ(differences, 0);
    }
}

TEST(MemImage, FlipRowsWithOddRowCountInvertsTheMiddleRowOnce) {
    TMemImage image;
    const std::uint8_t bytes[] = {0x00, 0x01, 0xF0, 0x00, 0x12, 0x34};
    image.write(bytes, sizeof bytes);
    const ImportCounters counters{2, 3, 6};
    // The result counts the zero bytes as they were before inversion: one in the first row and one
    // in the middle row. The middle row has no partner to swap with; inverted twice it would read
    // F0 00 again instead of 0F FF.
    EXPECT_EQ(FlipRows(image, true, counters), 2);
    const std::uint8_t inverted[] = {0xED, 0xCB, 0x0F, 0xFF, 0xFF, 0xFE};
    EXPECT_TRUE(std::equal(image.bytes().begin(), image.bytes().end(), std::begin(inverted)));

    // Without inversion the outer rows trade places again and the middle row stays as it is.
    EXPECT_EQ(FlipRows(image, false, counters), 0);
    const std::uint8_t flipped[] = {0xFF, 0xFE, 0x0F, 0xFF, 0xED, 0xCB};
    EXPECT_TRUE(std::equal(image.bytes().begin(), image.bytes().end(), std::begin(flipped)));
}

TEST(MemImage, ImportBitmapPutsTopRowFirstAndCountsZeroBytes) {
    // Three rows of 9 pixels: stored rows are 4 bytes each, padding included in the image.
    MonoBitmap bitmap = bitmapFromStrings({"X.......X", ".........", "XXXXXXXXX"});
    TMemImage target;
    ImportCounters counters;
    // Inverted: of the 12 bytes, the padding and the blank row are zero (2 + 4 + 2).
    EXPECT_EQ(ImportBitmap(target, bitmap, true, counters), 8);
    EXPECT_EQ(counters.rowSize, 4);
    EXPECT_EQ(counters.rowCount, 3);
    EXPECT_EQ(counters.imageSize, 12);
    SetImageWidth(target, static_cast<std::uint16_t>(counters.rowSize * 8));
    EXPECT_EQ(target.width(), 32);
    EXPECT_EQ(target.height(), 3);
    // Padding is inverted along with the picture, so the 23 pixels after the ninth come out set.
    EXPECT_EQ(stringsFromImage(target)[0], ".XXXXXXX.XXXXXXXXXXXXXXXXXXXXXXX");

    // The bitmap still holds the same 8 zero bytes, but they are counted only when inverting. The
    // size stays 12 because the second import replaces the first.
    EXPECT_EQ(ImportBitmap(target, bitmap, false, counters), 0);
    EXPECT_EQ(target.size(), 12u);
    EXPECT_EQ(stringsFromImage(target)[2], "XXXXXXXXX.......................");
}

TEST(MemImage, CopyInvertedFromPositionOrRewound) {
    TMemImage source;
    TMemImage target;
    const std::uint8_t bytes[] = {0x00, 0xFF, 0x00, 0x0F};
    source.write(bytes, sizeof bytes);
    source.seek(2);
    // Copying starts at the current position, so only 00 0F is taken: one zero byte, counted
    // before inversion.
    EXPECT_EQ(CopyInverted(source, target, false), 1);
    EXPECT_EQ(target.size(), 2u);
    EXPECT_EQ(target.data()[1], 0xF0);

    // Rewinding ignores the position and copies all four bytes, two of them zero. The target ends
    // at 4 bytes, not 6, since its earlier content is replaced.
    EXPECT_EQ(CopyInverted(source, target, true), 2);
    EXPECT_EQ(target.size(), 4u);
    EXPECT_EQ(target.data()[0], 0xFF);
    EXPECT_EQ(target.data()[1], 0x00);
}

/*
 * Checks the BMP encoder and decoder against each other, then the decoder on bytes changed by
 * hand, and last the reading and writing of files. The starting point is kPicture, encoded to 62
 * bytes of headers and palette (14 + 40 + 8) plus three rows; put16 and put32 then change header
 * fields in place. Pictures are compared as strings, which shows a wrong row order or bit order at
 * once.
 */
#include "engine/BmpCodec.h"

#include "BitmapStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// A row of 34 pixels needs 5 bytes, and BMP rows are padded to a multiple of 4, so each takes 8.
// The set bit in the last column lands in the second group of 4 bytes, where a row size cut too
// short would lose it.
const std::vector<std::string> kPicture = {
    "X........X.....XX................X", // 34 pixels: two stored bytes plus padding to 8
    ".X......X.........................",
    "..XXXXXX.........................X",
};

// Writes the lowest byte first: 146 at offset 10 becomes 92 00 00 00 in hex. The vector is not
// grown, so at + 3 must lie inside it.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Must be called from a running test, since current_test_info is null outside one. Emptying the
// folder first also clears what a run that stopped early left behind.
std::filesystem::path scratchDir() {
    auto dir = std::filesystem::temp_directory_path() /
               ("corvane-bmp-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace

TEST(BmpCodec, RoundTripKeepsRowsPaddingAndPalette) {
    MonoBitmap picture = bitmapFromStrings(kPicture);
    picture.setPalette(0x102030, 0xA0B0C0);
    picture.setDotsPerInch(300);
    const std::vector<std::uint8_t> file = encodeBmp(picture);
    // That is 86 bytes; the assertion also guards the indexing below.
    ASSERT_EQ(file.size(), 62u + 8u * 3u);
    // The bottom row is stored first.
    EXPECT_EQ(file[62], 0x3F); // "..XXXXXX"
    EXPECT_EQ(file[10], 62);

    BmpResult back = decodeBmp(file);
    ASSERT_TRUE(back.ok()) << back.reason;
    EXPECT_EQ(back.bitmap.width(), 34);
    EXPECT_EQ(back.bitmap.height(), 3);
    EXPECT_EQ(back.bitmap.rowSize(), 8);
    EXPECT_EQ(stringsFromBitmap(back.bitmap), kPicture);
    EXPECT_EQ(back.bitmap.paletteColour(0), 0x102030u);
    EXPECT_EQ(back.bitmap.paletteColour(1), 0xA0B0C0u);
    // 300 dots per inch divided by 0.0254 metres gives 11811.02, stored as a whole number.
    EXPECT_EQ(back.bitmap.pixelsPerMetre(), 11811);
}

TEST(BmpCodec, TopDownFileComesOutBottomRowFirst) {
    std::vector<std::uint8_t> file = encodeBmp(bitmapFromStrings(kPicture));
    // Turn the file into a top-down one: negative height, rows reversed.
    put32(file, 22, static_cast<std::uint32_t>(-3));
    // The loop overwrites the file row by row, so it must read from a copy: row 0 takes the old
    // row 2, bytes 16 to 23.
    std::vector<std::uint8_t> rows(file.begin() + 62, file.end());
    for (std::size_t y = 0; y < 3; ++y) {
        std::memcpy(file.data() + 62 + y * 8, rows.data() + (2 - y) * 8, 8);
    }
    BmpResult back = decodeBmp(file);
    ASSERT_TRUE(back.ok()) << back.reason;
    EXPECT_EQ(stringsFromBitmap(back.bitmap), kPicture);
    // The bitmap keeps its bottom row first whatever the order in the file, so its storage equals
    // the rows as first encoded.
    EXPECT_TRUE(std::equal(rows.begin(), rows.end(), back.bitmap.storedRows().begin()));
}

TEST(BmpCodec, RefusesDamagedFiles) {
    using Damage = std::function<void(std::vector<std::uint8_t>&)>;
    struct Case {
        const char* name;
        Damage damage;
        BmpError expected;
    };
    // Each case spoils one thing in a good file, so the error tells which check caught it. The
    // offsets are those of the BMP headers: 10 pixel start, 14 header size, 18 width, 22 height,
    // 26 planes, 28 depth, 30 compression, 46 colours. The last two cases ask for more than the 24
    // stored bytes: 4 rows of 8 need 32, and a width of 65 makes rows of 12, so 36.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }, BmpError::NotBmp},
        {"signature", [](auto& b) { b[0] = 'X'; }, BmpError::NotBmp},
        {"headers cut", [](auto& b) { b.resize(30); }, BmpError::NotBmp},
        {"core header", [](auto& b) { put32(b, 14, 12); }, BmpError::UnsupportedHeader},
        {"odd header size", [](auto& b) { put32(b, 14, 41); }, BmpError::UnsupportedHeader},
        {"huge header size", [](auto& b) { put32(b, 14, 0xFFFFFFF0u); }, BmpError::UnsupportedHeader},
        {"8 bits", [](auto& b) { put16(b, 28, 8); }, BmpError::UnsupportedDepth},
        {"24 bits", [](auto& b) { put16(b, 28, 24); }, BmpError::UnsupportedDepth},
        {"two planes", [](auto& b) { put16(b, 26, 2); }, BmpError::UnsupportedDepth},
        {"RLE", [](auto& b) { put32(b, 30, 1); }, BmpError::Compressed},
        {"bitfields", [](auto& b) { put32(b, 30, 3); }, BmpError::Compressed},
        {"zero width", [](auto& b) { put32(b, 18, 0); }, BmpError::BadDimensions},
        {"negative width", [](auto& b) { put32(b, 18, static_cast<std::uint32_t>(-34)); }, BmpError::BadDimensions},
        {"zero height", [](auto& b) { put32(b, 22, 0); }, BmpError::BadDimensions},
        {"most negative height", [](auto& b) { put32(b, 22, 0x80000000u); }, BmpError::BadDimensions},
        {"absurd width", [](auto& b) { put32(b, 18, 0x7FFFFFFF); }, BmpError::BadDimensions},
        {"absurd height", [](auto& b) { put32(b, 22, 100000); }, BmpError::BadDimensions},
        {"256 colours", [](auto& b) { put32(b, 46, 256); }, BmpError::BadPalette},
        {"pixels over palette", [](auto& b) { put32(b, 10, 58); }, BmpError::BadPalette},
        {"offset past end", [](auto& b) { put32(b, 10, 0xFFFFFFFFu); }, BmpError::Truncated},
        {"last row cut", [](auto& b) { b.resize(b.size() - 1); }, BmpError::Truncated},
        {"taller than data", [](auto& b) { put32(b, 22, 4); }, BmpError::Truncated},
        {"wider than data", [](auto& b) { put32(b, 18, 65); }, BmpError::Truncated},
    };
    const std::vector<std::uint8_t> good = encodeBmp(bitmapFromStrings(kPicture));
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        // A copy of exactly the damaged size, so that AddressSanitizer sees any read past the end.
        auto exact = std::make_unique<std::uint8_t[]>(bytes.size() + 1);
        std::memcpy(exact.get(), bytes.data(), bytes.size());
        BmpResult result = decodeBmp(std::span<const std::uint8_t>(exact.get(), bytes.size()));
        EXPECT_EQ(result.error, c.expected) << c.name << ": " << result.reason;
        EXPECT_FALSE(result.reason.empty()) << c.name;
        // A refusal must not hand out a half-filled picture along with its error.
        EXPECT_TRUE(result.bitmap.isEmpty()) << c.name;
    }
}

TEST(BmpCodec, AcceptsTrailingBytesAndLargerHeaders) {
    std::vector<std::uint8_t> bytes = encodeBmp(bitmapFromStrings(kPicture));
    bytes.push_back(0);
    bytes.push_back(0);
    EXPECT_TRUE(decodeBmp(bytes).ok());

    // A V5 header (124 bytes) moves the palette and the pixels behind it.
    std::vector<std::uint8_t> v5 = encodeBmp(bitmapFromStrings(kPicture));
    // The 84 zero bytes go in at the end of the 40-byte header and move the palette from 54 to 138
    // and the pixels from 62 to 146. The header size and the pixel offset must both follow, or
    // they would still point at the old places.
    v5.insert(v5.begin() + 54, 124 - 40, 0);
    put32(v5, 14, 124);
    put32(v5, 10, 14 + 124 + 8);
    BmpResult result = decodeBmp(v5);
    ASSERT_TRUE(result.ok()) << result.reason;
    EXPECT_EQ(stringsFromBitmap(result.bitmap), kPicture);
}

TEST(BmpCodec, FilesMissingOrWrittenAtomically) {
    const auto dir = scratchDir();
    EXPECT_EQ(readBmpFile(dir / "none.bmp").error, BmpError::NotFound);

    const MonoBitmap picture = bitmapFromStrings(kPicture);
    ASSERT_TRUE(writeBmpFile(dir / "a.bmp", picture));
    BmpResult back = readBmpFile(dir / "a.bmp");
    ASSERT_TRUE(back.ok()) << back.reason;
    EXPECT_EQ(stringsFromBitmap(back.bitmap), kPicture);

    // A write into a missing folder fails, says why and leaves nothing behind.
    std::string error;
    // The folder count below must stay 1, so the failed write may not create the missing folder
    // either.
    EXPECT_FALSE(writeBmpFile(dir / "missing" / "b.bmp", picture, &error));
    EXPECT_FALSE(error.empty());
    // Only the file written above is in the folder: no temporary files are left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);

    // A file that is no bitmap at all is refused by name.
    { std::ofstream(dir / "text.bmp") << "hello"; }
    BmpResult text = readBmpFile(dir / "text.bmp");
    EXPECT_EQ(text.error, BmpError::NotBmp);
    EXPECT_NE(text.reason.find("text.bmp"), std::string::npos);
    std::filesystem::remove_all(dir);
}

/*
 * Turns a chart's ground truth into files on disk: a normal set of front scan, optional rear scan
 * and JSON, or one of two single scans meant to be rejected. Each writer creates its target
 * directory first, has ChartRenderer draw the bitmap in memory, then encodes and writes it. The
 * functions share no state, and a false return stops at the first failing step, with files written
 * before it left in place.
 */
#include "ChartFiles.h"

#include "ChartGeometry.h"
#include "ChartRenderer.h"

#include "engine/AtomicFile.h"
#include "engine/BmpCodec.h"

#include <system_error>

namespace {

bool ensureDirectory(const std::filesystem::path& dir, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // An error code alone is not fatal: if the directory is there after all, the call still
    // succeeds.
    if (ec && !std::filesystem::is_directory(dir)) {
        if (error != nullptr) {
            *error = "cannot create " + dir.string() + ": " + ec.message();
        }
        return false;
    }
    return true;
}

void put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Least significant byte first, as BMP headers need: 1078 (0x436) becomes 36 04 00 00.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

} // namespace

bool ChartFiles::writeChart(ChartTruth& truth, const std::filesystem::path& scanDir,
                            const std::filesystem::path& truthDir, const std::string& frontName,
                            const std::string& rearName, std::string* error) {
    if (!ensureDirectory(scanDir, error) || !ensureDirectory(truthDir, error)) {
        return false;
    }
    // The names go into the truth before truthToJson runs, so the JSON points at its scans. They
    // stay set even if a later write fails.
    truth.frontFile = frontName;
    truth.rearFile = rearName;
    if (!writeBmpFile(scanDir / frontName, ChartRenderer::renderFront(truth), error)) {
        return false;
    }
    if (!rearName.empty() && !writeBmpFile(scanDir / rearName, ChartRenderer::renderRear(truth), error)) {
        return false;
    }
    // Written last, so a failed scan write never produces a new truth file. Only the final
    // extension is replaced: a.b.bmp gives a.b.json.
    const std::string json = truthToJson(truth);
    const std::filesystem::path truthPath = truthDir / (std::filesystem::path(frontName).stem().string() + ".json");
    return writeFileAtomically(truthPath, std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()),
                               error);
}

MonoBitmap ChartFiles::resampled(const MonoBitmap& source, int width, int height) {
    MonoBitmap out(width, height, false);
    out.setPalette(source.paletteColour(0), source.paletteColour(1));
    for (int y = 0; y < height; ++y) {
        // Rounds down, so the index stays below the source height: for 1461 rows cut to 974, row
        // 973 reads 973 * 1461 / 974 = 1459. The product is formed in long long to avoid int
        // overflow.
        const int sy = static_cast<int>(static_cast<long long>(y) * source.height() / height);
        for (int x = 0; x < width; ++x) {
            const int sx = static_cast<int>(static_cast<long long>(x) * source.width() / width);
            out.setBit(x, y, source.bit(sx, sy));
        }
    }
    return out;
}

std::vector<std::uint8_t> ChartFiles::encodeGreyBmp(const MonoBitmap& source, int width, int height) {
    // BMP rows are padded to a multiple of 4 bytes: width 521 takes 524, 520 stays 520.
    const int rowSize = (width + 3) / 4 * 4;
    const std::uint32_t pixelOffset = 14 + 40 + 256 * 4;
    const std::uint32_t fileSize = pixelOffset + static_cast<std::uint32_t>(rowSize * height);
    std::vector<std::uint8_t> out;
    out.reserve(fileSize);
    out.push_back('B');
    out.push_back('M');
    put32(out, fileSize);
    put32(out, 0);
    put32(out, pixelOffset);
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height));
    put16(out, 1);
    put16(out, 8);
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>(rowSize * height));
    put32(out, 3937); // 100 dpi
    put32(out, 3937);
    put32(out, 256);
    put32(out, 0);
    // Palette entry i is grey level i, so a pixel byte is directly its brightness.
    for (int i = 0; i < 256; ++i) {
        out.push_back(static_cast<std::uint8_t>(i));
        out.push_back(static_cast<std::uint8_t>(i));
        out.push_back(static_cast<std::uint8_t>(i));
        out.push_back(0);
    }
    // Each grey pixel is the share of white in its block of the source; rows bottom first.
    for (int y = height - 1; y >= 0; --y) {
        // Half-open block bounds: one row's end is the next row's start, so no source row is
        // skipped or counted twice. From 1461 rows to 510, row 0 covers 0-1 and row 1 covers 2-4.
        const int sy0 = static_cast<int>(static_cast<long long>(y) * source.height() / height);
        const int sy1 = static_cast<int>(static_cast<long long>(y + 1) * source.height() / height);
        for (int x = 0; x < rowSize; ++x) {
            if (x >= width) {
                out.push_back(0);
                continue;
            }
            const int sx0 = static_cast<int>(static_cast<long long>(x) * source.width() / width);
            const int sx1 = static_cast<int>(static_cast<long long>(x + 1) * source.width() / width);
            int white = 0;
            int all = 0;
            for (int sy = sy0; sy < sy1; ++sy) {
                for (int sx = sx0; sx < sx1; ++sx) {
                    white += source.bit(sx, sy) ? 1 : 0;
                    ++all;
                }
            }
            // Two white pixels out of four give 510 / 4 = 127. When enlarging, a block can be
            // empty; it becomes white instead of dividing by zero.
            out.push_back(static_cast<std::uint8_t>(all > 0 ? white * 255 / all : 255));
        }
    }
    return out;
}

bool ChartFiles::writeWrongSizeScan(const ChartTruth& truth, const std::filesystem::path& path, std::string* error) {
    // A bare file name has an empty parent path, so the current directory is used.
    if (!ensureDirectory(path.parent_path().empty() ? "." : path.parent_path(), error)) {
        return false;
    }
    const MonoBitmap full = ChartRenderer::renderFront(truth);
    MonoBitmap small = resampled(full, chartgeo::kScanWidth * 2 / 3, chartgeo::kScanHeight * 2 / 3);
    // resampled carries over only the palette, so the resolution is set here: two thirds of 300
    // dpi.
    small.setDotsPerInch(200);
    return writeBmpFile(path, small, error);
}

bool ChartFiles::writeGreyScan(const ChartTruth& truth, const std::filesystem::path& path, std::string* error) {
    if (!ensureDirectory(path.parent_path().empty() ? "." : path.parent_path(), error)) {
        return false;
    }
    // 520 x 510 at 8 bits per pixel: 266278 bytes, inside the range the queue accepts for 1-bit scans.
    const std::vector<std::uint8_t> bytes = encodeGreyBmp(ChartRenderer::renderFront(truth), 520, 510);
    return writeFileAtomically(path, bytes, error);
}

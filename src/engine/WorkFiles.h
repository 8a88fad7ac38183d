#pragma once

#include "engine/BmpCodec.h"
#include "engine/MonoBitmap.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

// The engine's work files in the data directory.
inline constexpr const char* kScanImageFile = "SCANIMG.tmp";      // working image bytes as imported
inline constexpr const char* kDiscSnapshotFile = "disquetis.bmp"; // the turned disc of calibration pass 0
inline constexpr const char* kSnapshotTemplateFile = "disquetis0.bmp";
inline constexpr const char* kEmptyTemplateFile = "Empty.bmp";

// The template bitmaps compiled into the program: "EMPTY" (1445 x 1461, the size of a scan) and
// "DISQUETIS0" (1024 x 1024, the size of a disc snapshot), blank white with the palette black, white.
// Any other name gives an empty bitmap.
MonoBitmap TemplateBitmap(std::string_view name);

// The work files of a reading that keeps them in memory: the temporary image and the disc snapshot, read back
// exactly as the files would be, and the scan as read in calibration pass 0, which the later steps of the
// same reading read again.
struct HeldWorkFiles {
    std::vector<std::uint8_t> scanImage; // the bytes of "SCANIMG.tmp"
    bool hasScanImage = false;
    // The import the bytes of "SCANIMG.tmp" are: of this file, inverted or not, with its row size and count.
    std::filesystem::path scanImageOf;
    bool scanImageInverted = false;
    std::filesystem::path discSnapshotFile;
    MonoBitmap discSnapshot; // the bitmap of "disquetis.bmp"; empty when there is none
    std::filesystem::path scanFile;
    MonoBitmap scan; // empty when none is held; ReadScan puts the decoded scan here, under its name, before reading

    // The held bitmap of a file, or null.
    const MonoBitmap* find(const std::filesystem::path& file) const;
    // The size a held bitmap's file has or would have: headers, palette and rows, as encodeBmp writes them.
    static std::uintmax_t fileSize(const MonoBitmap& bitmap);
};

// A copy of a bitmap: the same sides, rows, palette and resolution.
MonoBitmap copyBitmap(const MonoBitmap& bitmap);

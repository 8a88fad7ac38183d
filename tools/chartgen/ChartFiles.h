#pragma once

#include "ChartTruth.h"

#include "engine/MonoBitmap.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Writes generated charts: the scan (and its rear side), and the ground-truth JSON file named after the
// front scan. Every file is written through a temporary file and a rename, so a failure leaves nothing
// half-written behind.
class ChartFiles {
public:
    // Renders and writes one chart. `rearName` empty: single-sided. Fills the truth's file names.
    static bool writeChart(ChartTruth& truth, const std::filesystem::path& scanDir,
                           const std::filesystem::path& truthDir, const std::string& frontName,
                           const std::string& rearName, std::string* error);

    // Files the chart image queue must refuse: a 1-bit scan taken at 200 dpi (too small a file), and an
    // 8-bit grey scan whose size falls inside the accepted range (refused for its bit depth only).
    static bool writeWrongSizeScan(const ChartTruth& truth, const std::filesystem::path& path, std::string* error);
    static bool writeGreyScan(const ChartTruth& truth, const std::filesystem::path& path, std::string* error);

    // The bitmap resampled to another size (nearest pixel), and an 8-bit grey BMP file image of it.
    static MonoBitmap resampled(const MonoBitmap& source, int width, int height);
    static std::vector<std::uint8_t> encodeGreyBmp(const MonoBitmap& source, int width, int height);
};

#pragma once

#include "engine/MonoBitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The scan companion's logic, without a scanner: which options of a SANE device to use, and how a scanned
// page (PNM, as scanimage writes it) becomes a chart scan the client's image queue accepts.
namespace ScanPages {

// The chart scan the queue accepts: 1 bit per pixel at 300 dpi, this many pixels (a 123 mm disc with a
// small margin). Its BMP file is 268886 bytes.
inline constexpr int kDotsPerInch = 300;
inline constexpr int kWidth = 1445;
inline constexpr int kHeight = 1461;
// The scan area asked of the scanner, in millimetres from the top left corner: a little over the page, so
// that a scanner that rounds to whole millimetres still delivers every pixel.
inline constexpr double kAreaWidthMm = 123.0;
inline constexpr double kAreaHeightMm = 124.0;

// The values an option of a device offers, as scanimage --help lists them ("--mode Lineart|Gray [Gray]").
struct DeviceOptions {
    std::vector<std::string> modes;
    std::vector<std::string> depths;
    std::vector<std::string> sources;
    bool hasGeometry = false; // -l, -t, -x and -y
};
DeviceOptions parseDeviceOptions(const std::string& helpText);

struct ScanPlan {
    std::string device;             // empty: SANE's default device
    std::optional<int> pages;       // none: every sheet of the feeder, or one page of the flatbed
    std::string batchPattern;       // where scanimage writes the pages (a "%d" in it counts them)
    std::vector<std::string> extra; // further scanner options, passed as they are
};

// What the scan of a plan asks of scanimage: line art (or 1-bit grey, or grey the page conversion turns
// into line art) at 300 dpi, the document feeder when the device has one, the chart's scan area.
struct ScannerCall {
    std::vector<std::string> arguments;
    bool feeder = false;
};
ScannerCall scannerCall(const ScanPlan& plan, const DeviceOptions& device);

// A scanned page turned into a chart scan of kWidth x kHeight at 300 dpi: black stays black (palette index
// 0). A larger page is cut at the right and bottom, a smaller one filled with black there (the scanner
// lid's colour). Grey and colour pages are split at half brightness.
struct PageResult {
    MonoBitmap bitmap;
    std::string error; // why the page could not be read, when not empty
};
PageResult chartScanFromPnm(std::span<const std::uint8_t> pnm);

} // namespace ScanPages

#pragma once

#include "engine/MonoBitmap.h"

#include <string_view>

// The engine's work files in the data directory.
inline constexpr const char* kScanImageFile = "SCANIMG.tmp";      // working image bytes as imported
inline constexpr const char* kDiscSnapshotFile = "disquetis.bmp"; // the turned disc of calibration pass 0
inline constexpr const char* kSnapshotTemplateFile = "disquetis0.bmp";
inline constexpr const char* kEmptyTemplateFile = "Empty.bmp";

// The template bitmaps compiled into the program: "EMPTY" (1445 x 1461, the size of a scan) and
// "DISQUETIS0" (1024 x 1024, the size of a disc snapshot), blank white with the palette black, white.
// Any other name gives an empty bitmap.
MonoBitmap TemplateBitmap(std::string_view name);

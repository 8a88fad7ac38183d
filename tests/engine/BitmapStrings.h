#pragma once

#include "engine/MonoBitmap.h"

#include <string>
#include <vector>

// Tiny bitmaps drawn from strings: 'X' is a set bit (palette index 1), anything else a clear bit.
MonoBitmap bitmapFromStrings(const std::vector<std::string>& rows);
std::vector<std::string> stringsFromBitmap(const MonoBitmap& bitmap);

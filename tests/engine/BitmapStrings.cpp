/*
 * Turns rows of text into a one-bit bitmap and back, so that tests can draw a picture and compare
 * it as strings.
 */
#include "BitmapStrings.h"

// Needs at least one row; the first row sets the width, so no later row may be longer.
MonoBitmap bitmapFromStrings(const std::vector<std::string>& rows) {
    MonoBitmap bitmap(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            bitmap.setBit(static_cast<int>(x), static_cast<int>(y), rows[y][x] == 'X');
        }
    }
    return bitmap;
}

std::vector<std::string> stringsFromBitmap(const MonoBitmap& bitmap) {
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.width(); ++x) {
            row += bitmap.bit(x, y) ? 'X' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

#pragma once

#include <functional>
#include <string>

// A 3 x 5 block font for the printed and handwritten words on a disc: enough to make the scan look like a
// chart, not meant to be read by the engine. Calls `dot(column, row)` for every inked cell of `text`, with
// columns counted from the left of the whole text (4 per character) and rows from the top (0 to 4).
void forEachGlyphDot(const std::string& text, const std::function<void(int column, int row)>& dot);

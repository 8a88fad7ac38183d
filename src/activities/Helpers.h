#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Small shared helpers: lengths at a scan resolution, circular spans of the dial, text trimming.

// A length in pixels at a resolution (dots per inch) in centimetres.
float PixelsToCm(std::int32_t pixels, std::int32_t resolution);
// A length in centimetres in pixels at a resolution, rounded half to even.
std::int32_t CmToPixels(float centimetres, std::int32_t resolution);
// v in [b, e) on a circle (wrapping past the end when e < b); false when b = e.
bool InCircularSpan(std::int32_t v, std::int32_t b, std::int32_t e);
// -1 for negatives, 1 otherwise.
int signOf(std::int32_t v);
// The value truncated toward zero, plus one.
std::int32_t truncPlusOne(double v);
// The text without leading and trailing blanks and control characters.
std::string trimBlanks(std::string_view text);

/*
 * Stateless conversions and predicates for lengths, dial positions and text.
 */
#include "activities/Helpers.h"

#include <cmath>

float PixelsToCm(std::int32_t pixels, std::int32_t resolution) {
    return static_cast<float>(pixels * 2.54 / resolution);
}

std::int32_t CmToPixels(float centimetres, std::int32_t resolution) {
    return static_cast<std::int32_t>(std::lrint(static_cast<double>(centimetres) / 2.54 * resolution));
}

// With b = 2800 and e = 100, both 2850 and 50 are inside while 100 is not.
bool InCircularSpan(std::int32_t v, std::int32_t b, std::int32_t e) {
    return (b < e && b <= v && v < e) || (e < b && (v >= b || v < e));
}

int signOf(std::int32_t v) {
    return v < 0 ? -1 : 1;
}

// Not a ceiling: 2.0 gives 3 and -0.5 gives 1.
std::int32_t truncPlusOne(double v) {
    return static_cast<std::int32_t>(std::trunc(v)) + 1;
}

std::string trimBlanks(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    // The unsigned cast keeps bytes from 0x80 up, which a signed char would make negative and so
    // trim.
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') {
        ++begin;
    }
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') {
        --end;
    }
    return std::string(text.substr(begin, end - begin));
}

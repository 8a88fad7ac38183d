#pragma once

#include "engine/TDisqueParam.h"

#include <QString>

#include <cstddef>
#include <string>

// The lengths of the assignment's text fields, in characters, wherever they are written: the chart record,
// the routes of both assignment tabs, the route dialog and the values Save and Next reads.
struct FieldLimits {
    static constexpr std::size_t driverKey = 10;
    // The chart's vehicle key and its routes' keys are compared with each other: one limit for both.
    static constexpr std::size_t vehicleKey = TDisqueParam::kVehicleKeyLength;
    static constexpr std::size_t driverName = TDisqueParam::kNameLength;
    static constexpr std::size_t place = TDisqueParam::kPlaceLength;
    static constexpr std::size_t comment = 80;
};

// The first `characters` characters of UTF-8 text: a cut never splits a character's bytes.
inline std::string cutCharacters(const std::string& utf8, std::size_t characters) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Each character starts with a byte that is not a continuation byte (10xxxxxx).
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0U) != 0x80U && seen++ == characters) {
            return utf8.substr(0, i);
        }
    }
    return utf8;
}

// The same for text held as QString (counted in characters, a surrogate pair being one).
inline QString cutCharacters(const QString& text, std::size_t characters) {
    return QString::fromStdString(cutCharacters(text.toStdString(), characters));
}

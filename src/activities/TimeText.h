#pragma once

#include "activities/HalfMinutes.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

class Clock;

// Half-minute counts and minute counts as "hh:mm" texts and back. Functions that take a separator use
// it between hours and minutes (the system time separator, TextSource::timeSeparator()).

// A text that should hold a number does not.
class TimeConversionError : public std::runtime_error {
public:
    explicit TimeConversionError(const std::string& text) : std::runtime_error("not a number: '" + text + "'") {}
};

// The text of an invalid minute count.
inline constexpr const char* kInvalidMinutesText = ">Err<";

// "hh:mm" of a half-minute count; each part keeps its first two characters (2880 gives "24:00").
std::string FormatHalfMinutes(std::int32_t count, char separator);
// The same with ':' whatever the system separator.
std::string FormatHalfMinutesColon(std::int32_t count);
// Hours from characters 1-2 and minutes from 4-5, as half-minutes. Throws TimeConversionError.
std::int32_t ParseHalfMinutes(std::string_view text);
// (a + b) mod 2880 as text. Throws TimeConversionError.
std::string AddTimes(std::string_view a, std::string_view b, char separator);
// a - b, plus 2880 when negative, as text. Throws TimeConversionError.
std::string SubtractTimes(std::string_view a, std::string_view b, char separator);
// Brings what an operator typed ("7:5", "8.15", "0730", " 7:__") into "hh:mm" form.
std::string NormaliseTimeText(std::string_view typed, char separator);
// Minutes of a typed time, -1 when it cannot be read.
std::int32_t ParseMinutes(std::string_view typed, char separator);
// "hh:mm" of a minute count (hours not limited to 24); ">Err<" for a negative count.
std::string FormatMinutes(std::int32_t minutes, char separator);
// The minute of the day of the clock's local time, rounded: 0 to 1440.
std::int32_t MinuteOfDay(const Clock& clock);

/*
 * Converts clock texts to integer counts and back on two scales, half-minutes (120 to the hour)
 * and whole minutes. The half-minute functions read fixed character positions and report bad text
 * by throwing TimeConversionError. The minute functions first bring typed text into a regular
 * shape and use -1 as the mark of unreadable input. Sums and differences go through the
 * half-minute count and are brought back into one day before formatting.
 */
#include "activities/TimeText.h"

#include <charconv>
#include <cmath>

#include "activities/Clock.h"

namespace {

// A time part with a leading "0" below 10, cut to two characters, as the dial labels show it.
std::string twoCharacterPart(std::int32_t value) {
    // 7 gives "07" and 24 stays "24"; 123 is cut to "12", so hours of three digits do not survive
    // here.
    std::string text = (value < 10 ? "0" : "") + std::to_string(value);
    return text.substr(0, 2);
}

// A decimal integer with optional leading blanks and sign and nothing after the digits.
std::int32_t integerOf(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const char* begin = text.data() + pos;
    const char* end = text.data() + text.size();
    std::int32_t value = 0;
    // from_chars stops at the first character that is no digit and reports overflow in ec.
    // Comparing ptr with end therefore refuses "7:" or "12x", and empty text fails as well.
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // from_chars would take its own sign: the sign was consumed above, so a second one is refused.
    if (ec != std::errc() || ptr != end || begin == end || *begin == '-') {
        throw TimeConversionError(std::string(text));
    }
    return negative ? -value : value;
}

std::string hoursMinutes(std::int32_t hours, std::int32_t minutes, char separator) {
    return twoCharacterPart(hours) + separator + twoCharacterPart(minutes);
}

} // namespace

std::string FormatHalfMinutes(std::int32_t count, char separator) {
    // Integer division drops an odd half-minute: 935 gives 7 hours, remainder 95, 47 minutes,
    // hence "07:47".
    return hoursMinutes(count / 120, (count % 120) / 2, separator);
}

std::string FormatHalfMinutesColon(std::int32_t count) {
    return FormatHalfMinutes(count, ':');
}

std::int32_t ParseHalfMinutes(std::string_view text) {
    const std::string_view head = text.substr(0, 5);
    const std::int32_t hours = integerOf(head.substr(0, 2));
    // The third character is skipped unchecked, so "07:30" and "07.30" both give 7 * 120 + 30 * 2
    // = 900. Up to three characters leave no minutes, and integerOf throws on the empty part.
    const std::int32_t minutes = integerOf(head.size() > 3 ? head.substr(3, 2) : std::string_view());
    return hours * 120 + minutes * 2;
}

std::string AddTimes(std::string_view a, std::string_view b, char separator) {
    // The sum wraps at midnight: "23:00" + "02:30" is 2760 + 300 = 3060, which leaves 180,
    // "01:30".
    return FormatHalfMinutes((ParseHalfMinutes(a) + ParseHalfMinutes(b)) % kHalfMinutesPerDay, separator);
}

std::string SubtractTimes(std::string_view a, std::string_view b, char separator) {
    std::int32_t difference = ParseHalfMinutes(a) - ParseHalfMinutes(b);
    // "01:00" - "23:00" is 120 - 2760 = -2640; one day more makes 240, "02:00".
    if (difference < 0) {
        difference += kHalfMinutesPerDay;
    }
    return FormatHalfMinutes(difference, separator);
}

std::string NormaliseTimeText(std::string_view typed, char separator) {
    std::string s(typed);
    std::size_t p = std::string::npos;
    // The order of the candidates decides, not their place in the text: a ':' is taken before a
    // '.' that stands further left.
    for (char candidate : {':', '.', ';', ',', separator}) {
        p = s.find(candidate);
        if (p != std::string::npos) {
            break;
        }
    }

    std::string result;
    if (p != std::string::npos) {
        s[p] = separator;
        // "7:5" becomes "007:500" and is cut to "07:50", so a lone minute digit counts as tens.
        s = "00" + s + "00";
        // The padding guarantees two characters on either side of the first separator.
        const std::size_t q = s.find(separator);
        result = s.substr(q - 2, 5);
    } else {
        switch (s.size()) {
        case 1:
            result = s + "0" + separator + "00";
            break;
        case 2:
            result = s + separator + "00";
            break;
        case 3:
            // "073" becomes "07:30": the third digit is the tens of the minutes.
            result = s.substr(0, 2) + separator + s[2] + "0";
            break;
        case 4:
            result = s.substr(0, 2) + separator + s.substr(2, 2);
            break;
        default:
            // Empty text and more than four characters without a separator end as midnight, not as
            // an error.
            result = std::string("00") + separator + "00";
            break;
        }
    }
    // Placeholders are replaced last because until here they hold their positions: " 7:__" becomes
    // "07:00".
    for (char& c : result) {
        if (c == '_' || c == ' ') {
            c = '0';
        }
    }
    return result;
}

std::int32_t ParseMinutes(std::string_view typed, char separator) {
    const std::string s = NormaliseTimeText(typed, separator);
    const std::size_t p = s.find(separator);
    if (p == std::string::npos) {
        return -1;
    }
    try {
        const std::int32_t hours = integerOf(std::string_view(s).substr(0, p));
        const std::int32_t minutes = integerOf(std::string_view(s).substr(p + 1, 2));
        // Hours are not limited to a day: "25:30" gives 1530.
        return hours * 60 + minutes;
    } catch (const TimeConversionError&) {
        return -1;
    }
}

std::string FormatMinutes(std::int32_t minutes, char separator) {
    if (minutes < 0) {
        return kInvalidMinutesText;
    }
    if (minutes < 10) {
        return std::string("00") + separator + "0" + std::to_string(minutes);
    }
    if (minutes < 60) {
        return std::string("00") + separator + std::to_string(minutes);
    }
    const std::int32_t h = minutes / 60;
    const std::int32_t m = minutes % 60;
    // Hours keep their digits, unlike in FormatHalfMinutes: 6000 gives "100:00".
    return (h < 10 ? "0" : "") + std::to_string(h) + separator + (m < 10 ? "0" : "") + std::to_string(m);
}

std::int32_t MinuteOfDay(const Clock& clock) {
    const LocalDateTime now = clock.localNow();
    const double millisOfDay = ((now.hour * 60.0 + now.minute) * 60.0 + now.second) * 1000.0 + now.millisecond;
    // 23:59:45 is minute 1439.75 and rounds to 1440; it does not wrap to 0, so callers must accept
    // 1440.
    return static_cast<std::int32_t>(std::nearbyint(1440.0 * (millisOfDay / 86400000.0)));
}

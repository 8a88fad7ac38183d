/*
 * Parses the odometer texts, classifies the distance between them, clamps the distance for display
 * and filters typed keys.
 */
#include "exchange/OdometerCheck.h"

#include <algorithm>

namespace Odometer {

bool wholeNumber(const QString& text, int& value) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    // On failure the caller's value stays as it was.
    if (ok) {
        value = number;
    }
    return ok;
}

OdometerReading VerifDistKmOk(const QString& startText, const QString& endText) {
    int start = 0;
    int end = 0;
    if (!wholeNumber(startText, start) || !wholeNumber(endText, end)) {
        return {KmCheck::NotANumber, 0};
    }
    // Widening before subtracting prevents int overflow: an end of 2147483647 with a start of -1
    // differs by 2147483648, one more than an int holds.
    const long long distance = static_cast<long long>(end) - start;
    if (distance < 0) {
        return {KmCheck::EndBelowStart, static_cast<int>(distance)};
    }
    if (distance > kMaxDayDistance) {
        return {KmCheck::DifferenceTooBig, static_cast<int>(std::min<long long>(distance, 0x7fffffff))};
    }
    return {KmCheck::Valid, static_cast<int>(distance)};
}

int shownDistance(int start, int end) {
    if (end <= 0 || end < start) {
        return 0;
    }
    return static_cast<int>(std::min<long long>(static_cast<long long>(end) - start, 0x7fffffff));
}

bool AcceptKmKey(QChar key) {
    return (key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == QLatin1Char('\b') ||
           key == QLatin1Char('\r') || key == QLatin1Char('\n');
}

} // namespace Odometer

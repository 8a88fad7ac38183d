#pragma once

#include <QString>

// The check of the start and end odometer fields (VerifDistKmOk).
enum class KmCheck {
    Valid = 0,
    EndBelowStart = 1,
    DifferenceTooBig = 2, // end - start above kMaxDayDistance
    NotANumber = 3,
};

struct OdometerReading {
    KmCheck result = KmCheck::Valid;
    int distance = 0; // end - start; meaningful unless result is NotANumber
};

namespace Odometer {

// The largest distance one chart may cover (itself accepted).
inline constexpr int kMaxDayDistance = 2000;
// The longest odometer text the fields take.
inline constexpr int kMaxLength = 7;

// An odometer text as a whole number.
bool wholeNumber(const QString& text, int& value);
OdometerReading VerifDistKmOk(const QString& startText, const QString& endText);
// The distance the Distance field and the report show: end - start once an end reading is entered; 0 while
// the end is 0 (the next chart starts with the carried start reading alone) or lies below the start.
int shownDistance(int start, int end);
// AcceptKmKey: digits, backspace and Enter pass; every other key is dropped.
bool AcceptKmKey(QChar key);

} // namespace Odometer

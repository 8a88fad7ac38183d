#pragma once

// Test support shared by the test programs that use Qt.

#include <QString>

#include <ostream>

// Readable QString values in failure reports.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

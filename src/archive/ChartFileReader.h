#pragma once

#include "archive/ArchivedChart.h"

#include <QString>

// Reads a chart data file (CXDF) back into what the archive keeps. The activity modes carry only their
// start times: each lasts until the next one, the last until the chart's finish, and a time earlier in
// the day than the one before it is on the next day.
class ChartFileReader {
public:
    // False with errorString() when the file cannot be read or is not a chart data file.
    bool read(const QString& path, ArchivedChart& chart);
    bool parse(const QByteArray& text, ArchivedChart& chart);
    QString errorString() const { return m_error; }

private:
    QString m_error;
};

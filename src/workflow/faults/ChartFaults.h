#pragma once

#include "exchange/UMasterDataXML.h"

#include <QDate>
#include <QList>
#include <QString>

// The rules of the fault list dialog: the fault selection, the chart's time span and the port operations.
namespace ChartFaults {

// The ticked rows of the fault list, top to bottom, as indices into the master data's fault list.
QList<int> selectionFromTicks(const QList<bool>& ticked);
// A stored selection made fit for a fault list of faultCount codes: increasing, each index once, and
// only indices inside the list (the master data may have changed since it was made).
QList<int> boundedSelection(const QList<int>& selection, int faultCount);

// A moment as half-minutes since an arbitrary epoch, so that moments of different days compare.
qint64 moment(const QDate& date, int halfMinutes);

// From the chart date plus the day start to the day end of the same day, or of the next day when the
// day does not end after it starts.
struct TimeSpan {
    QDate startDate;
    int startTime = 0; // half-minutes
    QDate endDate;
    int endTime = 0;
    qint64 start() const { return moment(startDate, startTime); }
    qint64 end() const { return moment(endDate, endTime); }
    bool contains(qint64 m) const { return m >= start() && m <= end(); }
    // The port operations can only lie on the chart date.
    bool oneDay() const { return startDate == endDate; }
};
TimeSpan chartTimeSpan(const QDate& chartDate, int dayStart, int dayEnd);

// "hh" + separator + "mm" for a number of minutes.
QString timeText(int minutes, QChar separator = QLatin1Char(':'));
// Minutes of a time field text; false when the hours or minutes are not numbers.
bool timeMinutes(const QString& text, int& minutes);
// A time field's text after the operator typed in it: non-digits at the digit places become "0", hours
// above 24 and times beyond 24:00 give 24:00, minutes above 60 give hh:00, unreadable parts 00:00.
QString correctedTimeText(const QString& text, QChar separator = QLatin1Char(':'));

// The arrows of a time field: the hidden counter moves from `from` to `to` (each -720..720) and the time
// by the same number of minutes, unless the time would leave 00:00..24:00; then the counter goes back.
struct ArrowStep {
    int counter = 0;
    QString time;
};
ArrowStep arrowStep(const QString& time, int from, int to, QChar separator = QLatin1Char(':'));

// One row of the port operations tab.
struct PortRow {
    bool ticked = false;
    QDate date;
    QString time;
};

struct PortValidation {
    // The messages to show, in order: 1 "Port Operation must be between start time and end time of the
    // chart", 2 "First Port Operation must be earlier than second Port Operation".
    QList<int> messages;
    // The ticked rows as port operations, numbered 1 and 2; to be stored only when ok().
    QList<Tport_record> operations;
    bool ok() const { return messages.isEmpty(); }
};
PortValidation validatePortOperations(const PortRow& row1, const PortRow& row2, const TimeSpan& span);

} // namespace ChartFaults

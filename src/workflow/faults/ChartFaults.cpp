/*
 * Does the arithmetic behind a chart's fault selections and port operations: which faults are
 * chosen, which span of time the chart covers, and how times held as text are read, corrected,
 * stepped and checked. Text times are read by position, two digits, one separator, two digits, and
 * count in minutes, whereas moments count in half minutes. validatePortOperations brings the two
 * together by doubling the minutes before it compares.
 */
#include "workflow/faults/ChartFaults.h"

#include <algorithm>

namespace ChartFaults {

QList<int> selectionFromTicks(const QList<bool>& ticked) {
    QList<int> selection;
    for (qsizetype i = 0; i < ticked.size(); ++i) {
        if (ticked[i]) {
            selection.append(static_cast<int>(i));
        }
    }
    return selection;
}

// Drops indexes out of range and duplicates, then sorts: with 3 faults, 2, 0, 2, 5 becomes 0, 2.
QList<int> boundedSelection(const QList<int>& selection, int faultCount) {
    QList<int> bounded;
    for (int index : selection) {
        if (index >= 0 && index < faultCount && !bounded.contains(index)) {
            bounded.append(index);
        }
    }
    std::sort(bounded.begin(), bounded.end());
    return bounded;
}

qint64 moment(const QDate& date, int halfMinutes) {
    // One running count with 2880 half minutes to a day, so times on different dates compare
    // directly.
    return date.toJulianDay() * 2880 + halfMinutes;
}

TimeSpan chartTimeSpan(const QDate& chartDate, int dayStart, int dayEnd) {
    TimeSpan span;
    span.startDate = chartDate;
    span.startTime = dayStart;
    // An end that is not later than the start falls on the next day; equal times therefore span 24
    // hours.
    span.endDate = dayStart < dayEnd ? chartDate : chartDate.addDays(1);
    span.endTime = dayEnd;
    return span;
}

QString timeText(int minutes, QChar separator) {
    return QStringLiteral("%1%2%3")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(separator)
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

namespace {

bool twoDigits(const QString& text, int& value) {
    bool ok = false;
    value = text.toInt(&ok);
    return ok && text.size() == 2;
}

} // namespace

bool timeMinutes(const QString& text, int& minutes) {
    int hours = 0;
    int mins = 0;
    // Tests the digits and not the range: "25:70" gives 1570. On failure minutes is left
    // unchanged.
    if (text.size() < 5 || !twoDigits(text.left(2), hours) || !twoDigits(text.mid(3, 2), mins)) {
        return false;
    }
    minutes = hours * 60 + mins;
    return true;
}

QString correctedTimeText(const QString& text, QChar separator) {
    // Padded or cut to exactly five characters, so the positions used below exist. Blanks then
    // become zeros: "1_:3_" gives "10:30".
    QString t = text.leftJustified(5, QLatin1Char('_'), true);
    for (int i : {0, 1, 3, 4}) {
        if (!t[i].isDigit()) {
            t[i] = QLatin1Char('0');
        }
    }
    t[2] = separator;
    QString midnight = timeText(0, separator);
    QString endOfDay = timeText(24 * 60, separator);
    int hours = 0;
    if (!twoDigits(t.left(2), hours)) {
        return midnight;
    }
    if (hours > 24) {
        return endOfDay;
    }
    int minutes = 0;
    if (!twoDigits(t.mid(3, 2), minutes)) {
        return midnight;
    }
    // "12:75" keeps its hour and becomes "12:00", while "24:30" passes this test and is held at
    // 24:00 below.
    if (minutes > 60) {
        return t.left(2) + separator + QStringLiteral("00");
    }
    if (hours * 60 + minutes > 24 * 60) {
        return endOfDay;
    }
    return t;
}

ArrowStep arrowStep(const QString& time, int from, int to, QChar separator) {
    int minutes = 0;
    if (!timeMinutes(time, minutes)) {
        minutes = 0;
    }
    // Each arrow step is one minute. At "00:05" a step from 0 to -10 would give -5, so the old
    // position and the old time are both returned.
    const int moved = minutes + (to - from);
    if (to < -720 || to > 720 || moved < 0 || moved > 24 * 60) {
        return {from, time};
    }
    return {to, timeText(moved, separator)};
}

PortValidation validatePortOperations(const PortRow& row1, const PortRow& row2, const TimeSpan& span) {
    PortValidation result;
    qint64 first = 0;
    const PortRow* rows[] = {&row1, &row2};
    for (int n = 0; n < 2; ++n) {
        const PortRow& row = *rows[n];
        if (!row.ticked) {
            continue;
        }
        int minutes = 0;
        const bool readable = timeMinutes(row.time, minutes) && row.date.isValid();
        const qint64 at = moment(row.date, minutes * 2);
        const bool inside = readable && span.contains(at);
        if (!inside) {
            result.messages.append(1);
        } else if (n == 1 && row1.ticked && at < first) {
            // Reached only when row 2 itself lies inside the span; equal moments are accepted.
            result.messages.append(2);
        }
        if (n == 0) {
            first = at;
        }
        // A ticked row is recorded even when it raised a message, so messages has to be looked at
        // before operations is used. The number is the row's own: row 2 alone is still 2.
        Tport_record record;
        record.number = static_cast<qint16>(n + 1);
        record.date = row.date;
        record.time = row.time;
        result.operations.append(record);
    }
    return result;
}

} // namespace ChartFaults

/*
 * Turns an archived chart into the form the hours check takes, with times as running minutes and
 * activity kinds translated.
 */
#include "archive/ArchivedChart.h"

namespace {

hours::Minute minuteOf(const QDateTime& t) {
    const QDate d = t.date();
    return hours::startOf(hours::dayNumber(d.year(), d.month(), d.day())) +
           static_cast<hours::Minute>(t.time().hour()) * 60 + t.time().minute();
}

// The letters overlap with different meanings: 'D' is driving on the way in, but availability on
// the way out. Unknown letters count as rest.
char hoursKind(QChar kind) {
    switch (kind.toLatin1()) {
    case 'D':
        return 'C';
    case 'A':
        return 'T';
    case 'P':
        return 'D';
    default:
        return 'R';
    }
}

} // namespace

hours::Chart ArchivedChart::hoursChart() const {
    hours::Chart chart;
    chart.day = hours::dayNumber(date.year(), date.month(), date.day());
    chart.file = file.toStdString();
    for (const Mode& m : modes) {
        const hours::Minute start = minuteOf(m.start);
        chart.activities.push_back({hoursKind(m.kind), start, start + m.minutes});
    }
    return chart;
}

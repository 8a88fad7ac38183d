/*
 * Turns a driver's two date texts into dates and places a chart date inside or outside that
 * period.
 */
#include "exchange/DriverEmployment.h"

QDate masterDataDate(const QString& text) {
    if (text.size() < 10) {
        return {};
    }
    bool yearOk = false;
    bool monthOk = false;
    bool dayOk = false;
    const int year = text.left(4).toInt(&yearOk);
    const int month = text.mid(5, 2).toInt(&monthOk);
    const int day = text.mid(8, 2).toInt(&dayOk);
    // QDate rejects impossible days, so 2023-02-30 also comes back invalid.
    return yearOk && monthOk && dayOk ? QDate(year, month, day) : QDate();
}

Employment driverEmployment(const Tdriver_record& driver, const QDate& chartDate) {
    const QDate start = masterDataDate(driver.startDate);
    const QDate finish = masterDataDate(driver.finishDate);
    // Checked first: an empty finishDate gives Unreadable even if the chart precedes the start.
    if (!start.isValid() || !finish.isValid() || !chartDate.isValid()) {
        return Employment::Unreadable;
    }
    return start > chartDate || chartDate > finish ? Employment::Outside : Employment::Employed;
}

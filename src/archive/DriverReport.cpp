/*
 * Builds a driver's hours report by checking the request, reading the charts from the archive,
 * converting them and passing them to hours::checkPeriod(). The charts start 28 days before the
 * period, yet the check gets the period's own bounds: a report from 1 March 2023 reads from 1
 * February.
 */
#include "archive/DriverReport.h"

#include "archive/ChartArchive.h"
#include "hours/HoursCheck.h"

#include <QFileInfo>

namespace {

hours::Day dayOf(const QDate& d) {
    return hours::dayNumber(d.year(), d.month(), d.day());
}

} // namespace

bool BuildDriverReport(const DriverReportRequest& request, hours::Report& report, QString& error) {
    if (!request.from.isValid() || !request.to.isValid() || request.to < request.from) {
        error = QStringLiteral("The period must run from a date to the same date or a later one");
        return false;
    }
    // Tested before the archive is used, because opening a ChartArchive creates a missing one, and
    // the user would get an empty report instead of this explanation.
    if (!QFileInfo::exists(request.archiveFile)) {
        error = QStringLiteral("There is no chart archive at %1 yet: charts go into it when they are saved, or when "
                               "a folder of chart data files is imported")
                    .arg(request.archiveFile);
        return false;
    }
    ChartArchive archive(request.archiveFile);
    const auto charts = archive.driverCharts(request.driverRefId, request.driverIndex,
                                             request.from.addDays(-kDriverReportLookBackDays), request.to);
    if (!charts) {
        error = archive.errorString();
        return false;
    }
    std::vector<hours::Chart> days;
    days.reserve(charts->size());
    for (const ArchivedChart& c : *charts) {
        days.push_back(c.hoursChart());
    }
    report = hours::checkPeriod(days, dayOf(request.from), dayOf(request.to), request.driverName.toStdString());
    return true;
}

#pragma once

#include "hours/HoursReport.h"

#include <QDate>
#include <QString>

// A driver's hours over a period, from the account's chart archive: the charts of the period and of the
// weeks before it (they carry the breaks, rests and week totals the period continues) go through the
// drivers' hours check.
struct DriverReportRequest {
    QString archiveFile;
    QString driverRefId; // empty: the driver is found by driverIndex in the file names
    int driverIndex = -1;
    QString driverName;
    QDate from;
    QDate to;
};

// How many days before the period are read with it: enough for a reduced weekly rest whose compensation
// falls due in the period (its week and the three after it).
constexpr int kDriverReportLookBackDays = 28;

// False with the reason when the archive cannot be read or there is none yet, or the period is not one.
bool BuildDriverReport(const DriverReportRequest& request, hours::Report& report, QString& error);

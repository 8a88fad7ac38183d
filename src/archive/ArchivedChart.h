#pragma once

#include "hours/HoursReport.h"

#include <QDateTime>
#include <QList>
#include <QString>

// One chart data file as the archive keeps it: who and what it is for, its span, odometers and places (one
// file per route when a chart has vehicle changes), and its activities placed on the calendar.
struct ArchivedChart {
    struct Mode {
        QChar kind;      // as in the file: 'D' driving, 'A' work, 'P' availability, 'R' rest
        QDateTime start; // local time of the chart
        int minutes = 0;
        int km = 0;
        int fuel = 0;
    };

    QString file; // the file's name, without its folder
    QByteArray digest;
    QString scan; // the scan it was read from, when known
    QString driverRefId;
    int driverIndex = -1; // from the file name's "D_<index>_" part, -1 without a driver
    QString driverName;   // "Surname Forename"
    QString vehicleRefId;
    QString vehicleRegistration;
    QDate date;
    QDateTime dayStart;
    QDateTime dayEnd;
    int startKm = 0;
    int endKm = 0;
    QString startPlace;
    QString endPlace;
    int distance = 0;
    int fuel = 0;
    QList<Mode> modes;

    // The chart for the drivers' hours check.
    hours::Chart hoursChart() const;
};

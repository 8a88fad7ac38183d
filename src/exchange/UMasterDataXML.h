#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Records of the account mapping and of an account's master data. Every master data field is the text
// exactly as read from the file; the chart data files write them back unchanged.

// One account of the workstation. Identifier and base directory come from the account mapping, the
// rest from the account settings.
struct Taccount_record {
    QString identifier;
    QString baseDirectory;
    QString masterDataDirectory; // "<base>/Master Data"
    QString chartDataDirectory;  // "<base>/Chart Data"
    QString chartImageDirectory;
    qint16 background = 0;
    qint16 centring = 81;
    bool rearScanned = false;
    qint16 rearSequence = 0;
    qint16 imageOrder = 0;
};

struct Tsite_record {
    QString version;
    QString siteName;
    QString refId;
    QString description;
};

// The working week of the site with the same index.
struct Tweek_record {
    QString siteRefId;
    QStringList workingDays; // day numbers as text, Monday "1" to Sunday "7", in stored order
};

struct Tdriver_record {
    QString version;
    QString refId;
    QString siteRefId;
    QString title;
    QString surname;
    QString forename;
    QString driverReference;
    QString startDate;  // year in characters 1-4, month in 6-7, day in 9-10
    QString finishDate; // same form
    QString siteName;
};

struct Tvehicle_record {
    QString version;
    QString refId;
    QString siteRefId;
    QString registration;
    QString vehicleType;
    QString description;
    QString fleetReference;
    QString siteName;
};

struct Tfault_record {
    QString unused; // kept for the record layout; the reader leaves it empty
    QString code;
    QString abb;
    QString description;
};

// A port operation of the chart on screen.
struct Tport_record {
    qint16 number = 1; // 1 for the first port operation, 2 for the second
    QDate date;
    QString time; // two-digit hours, the time separator, two-digit minutes
};

struct Tpassenger_record {
    QString journeyType = QStringLiteral("National");
    QString serviceType = QStringLiteral("Regular");
};

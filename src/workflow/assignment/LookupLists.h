#pragma once

#include "exchange/MasterData.h"

#include <QStringList>

#include <functional>

// The sorted key lists the selection boxes are filled from, built after every master data import.
struct LookupLists {
    QStringList siteNames;            // SiteName@index
    QStringList driverCodes;          // DriverReference@index
    QStringList driverNames;          // FitNameWidth(Surname,Forename)@index
    QStringList driverCodesBySite;    // SiteRefID@DriverReference@index
    QStringList driverNamesBySite;    // SiteRefID@FitNameWidth(Surname,Forename)@index
    QStringList vehicleCodes;         // FleetReference@index
    QStringList vehicleRegistrations; // Registration@index
    QStringList vehicleCodesBySite;   // SiteRefID@FleetReference@index
    QStringList vehicleRegistrationsBySite;

    // How a driver's name is shortened to fit the name box (FitNameWidth).
    using NameFitter = std::function<QString(const QString&)>;

    // Every list whose kind has records, each sorted by its whole key, ignoring case.
    void BuildLookupLists(const MasterData& masterData, const NameFitter& fitName);
    // The locale-aware, case-blind order of the keys.
    static void sortKeys(QStringList& keys);
};

// FitNameWidth: drops characters from the end of text until its width, as measured, is at most maxWidth.
QString FitNameWidth(const QString& text, const std::function<int(const QString&)>& width, int maxWidth);

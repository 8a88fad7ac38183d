/*
 * Turns the master data into sorted lists of keys, each ending in the record's position, so that
 * an entry still leads back to its record after sorting. Drivers and vehicles are listed with and
 * without their site's RefID in front. The keys hold positions and not records, so they fit only
 * the master data they were built from.
 */
#include "workflow/assignment/LookupLists.h"

#include "workflow/assignment/LookupKeys.h"

#include <QCollator>

#include <algorithm>

namespace {

QString key(const QString& text, qsizetype index) {
    return text + LookupKeys::kSeparator + QString::number(index);
}

QString siteKey(const QString& site, const QString& text, qsizetype index) {
    return site + LookupKeys::kSeparator + key(text, index);
}

} // namespace

void LookupLists::sortKeys(QStringList& keys) {
    // The collator follows the default locale, so the same records may be ordered differently on
    // another machine.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(keys.begin(), keys.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

void LookupLists::BuildLookupLists(const MasterData& masterData, const NameFitter& fitName) {
    *this = LookupLists();
    const auto& sites = masterData.sites();
    for (qsizetype i = 0; i < sites.size(); ++i) {
        siteNames.append(key(sites[i].siteName, i));
    }
    const auto& drivers = masterData.drivers();
    for (qsizetype i = 0; i < drivers.size(); ++i) {
        const Tdriver_record& d = drivers[i];
        // Fitted once for both name lists, so a driver reads the same in either. The index is
        // appended after the fitting and so is never cut off.
        const QString name = fitName(d.surname + QLatin1Char(',') + d.forename);
        driverCodes.append(key(d.driverReference, i));
        driverNames.append(key(name, i));
        driverCodesBySite.append(siteKey(d.siteRefId, d.driverReference, i));
        driverNamesBySite.append(siteKey(d.siteRefId, name, i));
    }
    const auto& vehicles = masterData.vehicles();
    for (qsizetype i = 0; i < vehicles.size(); ++i) {
        const Tvehicle_record& v = vehicles[i];
        vehicleCodes.append(key(v.fleetReference, i));
        vehicleRegistrations.append(key(v.registration, i));
        vehicleCodesBySite.append(siteKey(v.siteRefId, v.fleetReference, i));
        vehicleRegistrationsBySite.append(siteKey(v.siteRefId, v.registration, i));
    }
    for (QStringList* list : {&siteNames, &driverCodes, &driverNames, &driverCodesBySite, &driverNamesBySite,
                              &vehicleCodes, &vehicleRegistrations, &vehicleCodesBySite, &vehicleRegistrationsBySite}) {
        sortKeys(*list);
    }
}

QString FitNameWidth(const QString& text, const std::function<int(const QString&)>& width, int maxWidth) {
    QString fitted = text;
    // Measured again after each cut: at 10 units a character and a maxWidth of 35, "ABCDE" becomes
    // "ABC". The empty text ends the loop when not even one character fits.
    while (!fitted.isEmpty() && width(fitted) > maxWidth) {
        fitted.chop(1);
    }
    return fitted;
}

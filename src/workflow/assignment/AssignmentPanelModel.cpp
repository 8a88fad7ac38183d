/*
 * Keeps the driver, vehicle, date, odometer and place fields of one chart in step with the stored
 * values, the chart record and its routes. Box edits only raise a changed flag; the exit handlers
 * then match the text against the lookup lists, pair code with name and store the selection.
 * Master data must be set before the lists are filled, since each box entry carries a record index
 * into it. A commit runs the field checks, which lower a shared valid flag, and writes the chart
 * and adjusts its routes only if that flag survives. The host receives messages, focus requests
 * and notices of stored data.
 */
#include "workflow/assignment/AssignmentPanelModel.h"

#include "engine/TDisque.h"
#include "workflow/assignment/FieldLimits.h"
#include "workflow/assignment/LookupKeys.h"
#include "workflow/routes/ChartRoutes.h"

#include <algorithm>

using LookupKeys::KeyHead;
using LookupKeys::KeyIndex;
using LookupKeys::KeyMiddle;

namespace {

// The success flag is dropped, so a caller that must tell bad text from a number has to test the
// text first, as EditKmExit does.
int odometerValue(const QString& text) {
    int value = 0;
    Odometer::wholeNumber(text, value);
    return value;
}

// Only the letters a to z are compared without regard to case, as the To place and the site name are.
QString upperAscii(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            // Accented letters pass through unchanged: "Köln" becomes "KöLN", which equals a
            // raised "KöLn" but not "KÖLN".
            c = QChar(c.unicode() - 'a' + 'A');
        }
    }
    return result;
}

} // namespace

// Delegates first, so the dates are already set when the host is stored. Only the host's address
// is kept, so the host must outlive the model.
AssignmentPanelModel::AssignmentPanelModel(AssignmentValues& values, AssignmentPanelHost& host, const Clock& clock)
    : AssignmentPanelModel(values, clock) {
    m_host = &host;
}

AssignmentPanelModel::AssignmentPanelModel(AssignmentValues& values, const Clock& clock)
    : m_values(values), m_clock(clock) {
    const LocalDateTime now = m_clock.localNow();
    // The day of construction is the first upper bound for the date picker, and the date shown at
    // the start.
    latestDate = QDate(now.year, now.month, now.day);
    date = latestDate;
}

// Rebuilds only the lookup lists. The boxes keep their old entries, whose twins are record indices
// into the former master data, until FillSelectionLists runs. Null master data leaves empty lists.
void AssignmentPanelModel::setMasterData(const MasterData* masterData, const LookupLists::NameFitter& fitName) {
    m_masterData = masterData;
    if (masterData != nullptr) {
        m_lists.BuildLookupLists(*masterData, fitName);
    } else {
        m_lists = LookupLists();
    }
}

// Stores the pointers without reading the chart; ShowAssignment brings its contents into the
// fields. Both may be null, and the methods that use them test for that.
void AssignmentPanelModel::setChart(TDisque* chart, ChartRoutes* routes) {
    m_chart = chart;
    m_routes = routes;
}

SelectionBox& AssignmentPanelModel::box(Box which) {
    switch (which) {
    case Box::SiteDriver:
        return siteDriver;
    case Box::DriverCode:
        return driverCode;
    case Box::DriverName:
        return driverName;
    case Box::SiteVehicle:
        return siteVehicle;
    case Box::VehicleCode:
        return vehicleCode;
    case Box::VehicleName:
        break;
    }
    return vehicleName;
}

// Position 0 is the entry for all sites and has an empty twin. siteExit relies on that position to
// mean that no filter applies.
void AssignmentPanelModel::fillSites(SelectionBox& box) {
    box.clear();
    box.add(m_texts.all, QString());
    for (const QString& key : m_lists.siteNames) {
        box.add(KeyHead(key), QString::number(KeyIndex(key)));
    }
    box.select(0);
}

// Splits each key into the shown text and the record index, which becomes the twin. The code box
// and the name box hold the same index for one record, and this is how choosing a name finds its
// code. The blank first entry stands for no choice.
void AssignmentPanelModel::fillFromKeys(SelectionBox& box, const QStringList& keys) {
    box.clear();
    box.add(QString(), QString());
    for (const QString& key : keys) {
        box.add(KeyHead(key), QString::number(KeyIndex(key)));
    }
    box.select(0);
}

// These keys carry the site's reference in their head and the shown text in their middle, unlike
// the keys fillFromKeys takes. Both sides are trimmed, so a head of "12  " matches the wanted
// "12".
void AssignmentPanelModel::filterFromKeys(SelectionBox& box, const QStringList& keys, const QString& siteRefId) {
    box.clear();
    box.add(QString(), QString());
    const QString wanted = siteRefId.trimmed();
    for (const QString& key : keys) {
        if (KeyHead(key).trimmed() == wanted) {
            box.add(KeyMiddle(key), QString::number(KeyIndex(key)));
        }
    }
    box.select(0);
}

// Refilling puts each box back on its first entry, so the remembered site positions and keys are
// reset with it; otherwise the next exit would compare against a choice that is gone. "ALL" also
// turns empty odometers into "0" and returns the date to latestDate, but keeps odometers already
// typed.
void AssignmentPanelModel::FillSelectionLists(const QString& kind) {
    const bool all = kind == QLatin1String("ALL");
    if (all || kind == QLatin1String("SiteChauf")) {
        fillSites(siteDriver);
        lastDriverSite = 0;
    }
    if (all || kind == QLatin1String("SiteVehic")) {
        fillSites(siteVehicle);
        lastVehicleSite = 0;
    }
    if (all || kind == QLatin1String("Chauf")) {
        fillFromKeys(driverCode, m_lists.driverCodes);
        fillFromKeys(driverName, m_lists.driverNames);
        rememberedDriverKey = driverName.twinText();
    }
    if (all || kind == QLatin1String("Vehic")) {
        fillFromKeys(vehicleCode, m_lists.vehicleCodes);
        fillFromKeys(vehicleName, m_lists.vehicleRegistrations);
        rememberedVehicleKey = vehicleName.twinText();
    }
    if (all) {
        if (kmStart.isEmpty()) {
            kmStart = QStringLiteral("0");
        }
        if (kmEnd.isEmpty()) {
            kmEnd = QStringLiteral("0");
        }
        date = latestDate;
    }
}

void AssignmentPanelModel::FilterSelectionLists(const QString& kind, const QString& siteRefId) {
    if (kind == QLatin1String("Chauf")) {
        filterFromKeys(driverCode, m_lists.driverCodesBySite, siteRefId);
        filterFromKeys(driverName, m_lists.driverNamesBySite, siteRefId);
        // The box now stands on its blank entry, so the remembered key is emptied to match it.
        rememberedDriverKey.clear();
    } else if (kind == QLatin1String("Vehic")) {
        filterFromKeys(vehicleCode, m_lists.vehicleCodesBySite, siteRefId);
        filterFromKeys(vehicleName, m_lists.vehicleRegistrationsBySite, siteRefId);
        rememberedVehicleKey.clear();
    }
}

// Records typing without storing anything. An index outside the list means free text: the
// selection becomes -1 and the text is kept, for the exit handler to look up or reject.
void AssignmentPanelModel::CBChange(Box which, int index, const QString& text) {
    SelectionBox& b = box(which);
    if (index >= 0 && index < b.count()) {
        b.select(index);
    } else {
        b.selected = -1;
        b.text = text;
    }
    changed = true;
}

void AssignmentPanelModel::CBClick(Box which, int index) {
    // Must be set before exitBox, because the name handlers return at once when nothing has
    // changed.
    changed = true;
    box(which).select(index);
    exitBox(which);
}

void AssignmentPanelModel::exitBox(Box which) {
    switch (which) {
    case Box::SiteDriver:
        CBSocChaufExit();
        break;
    case Box::SiteVehicle:
        CBSocVehicExit();
        break;
    case Box::DriverName:
        CBNomChaufExit();
        break;
    case Box::VehicleName:
        CBNomVehicExit();
        break;
    case Box::DriverCode:
    case Box::VehicleCode:
        break; // display only
    }
}

void AssignmentPanelModel::siteExit(SelectionBox& box, int& lastSite, bool drivers) {
    const int found = box.find(box.text);
    if (found < 0) {
        // Text that names no site falls back to all sites instead of being reported as an error.
        box.select(0);
        box.text = m_texts.all;
    } else {
        box.select(found);
    }
    // Leaving the box on the same site must not refill the lists, as that would blank the chosen
    // driver or vehicle. With lastSite 2, position 2 returns here, while 0 restores the full lists
    // and 3 filters anew.
    if (box.selected == lastSite) {
        return;
    }
    lastSite = box.selected;
    const QString kind = drivers ? QStringLiteral("Chauf") : QStringLiteral("Vehic");
    if (box.selected <= 0) {
        FillSelectionLists(kind);
        return;
    }
    const Tsite_record* site = m_masterData != nullptr ? m_masterData->site(box.twinText().toInt()) : nullptr;
    FilterSelectionLists(kind, site != nullptr ? site->refId : QString());
}

void AssignmentPanelModel::CBSocChaufExit() {
    siteExit(siteDriver, lastDriverSite, true);
}

void AssignmentPanelModel::CBSocVehicExit() {
    siteExit(siteVehicle, lastVehicleSite, false);
}

// Ends in one of three ways: empty text clears the code and home site, unknown text is wiped and
// marks the panel invalid, and a match fills in the code and home site. The selection is stored
// only if the record key differs from the remembered one.
void AssignmentPanelModel::CBNomChaufExit() {
    if (!changed) {
        return;
    }
    if (driverName.text.isEmpty()) {
        driverCode.select(0);
        driverCode.text.clear();
        homeSite.clear();
        if (driverName.twinText() != rememberedDriverKey) {
            StoreSelection();
        }
        CheckHomeDestination();
    } else if (const int found = driverName.find(driverName.text); found < 0) {
        valid = false;
        // Cleared before the host is called, so if moving the focus leads back into this handler,
        // it returns at its first test.
        changed = false;
        m_host->bringToFront();
        driverName.selected = -1;
        driverName.text.clear();
        homeSite.clear();
        CheckHomeDestination();
        if (m_host->centreFieldActive()) {
            m_host->focusField(AssignmentPanelHost::Field::DriverName);
        }
    } else {
        driverName.select(found);
        const QString key = driverName.twinText();
        const Tdriver_record* driver = m_masterData != nullptr ? m_masterData->driver(key.toInt()) : nullptr;
        // The driver's record index is the twin in both boxes, so it finds the code entry even
        // where two drivers share a shown text.
        driverCode.select(driverCode.findTwin(key));
        driverCode.text = driver != nullptr ? driver->driverReference : QString();
        homeSite = driver != nullptr ? driver->siteName : QString();
        CheckHomeDestination();
        if (key != rememberedDriverKey) {
            StoreSelection();
        }
    }
    changed = false;
}

// Works like CBNomChaufExit, but does nothing while the vehicle fields are disabled, and a new
// vehicle is also carried into the chart's first route.
void AssignmentPanelModel::CBNomVehicExit() {
    if (!changed || !enabled) {
        return;
    }
    if (vehicleName.text.isEmpty()) {
        vehicleCode.select(0);
        vehicleCode.text.clear();
        if (vehicleName.twinText() != rememberedVehicleKey) {
            StoreSelection();
        }
    } else if (const int found = vehicleName.find(vehicleName.text); found < 0) {
        valid = false;
        changed = false;
        m_host->bringToFront();
        vehicleName.selected = -1;
        vehicleName.text.clear();
        if (m_host->centreFieldActive()) {
            m_host->focusField(AssignmentPanelHost::Field::VehicleName);
        }
    } else {
        vehicleName.select(found);
        const QString key = vehicleName.twinText();
        const Tvehicle_record* vehicle = m_masterData != nullptr ? m_masterData->vehicle(key.toInt()) : nullptr;
        vehicleCode.select(vehicleCode.findTwin(key));
        vehicleCode.text = vehicle != nullptr ? vehicle->fleetReference : QString();
        if (key != rememberedVehicleKey) {
            // Stored first, so that the chart already holds the new vehicle when the route rules
            // are called.
            StoreSelection();
            if (m_chart != nullptr && m_routes != nullptr) {
                // The first route is dereferenced below, so a chart without routes first gets one
                // spanning all rows, counted from 1.
                if (m_chart->routes.empty()) {
                    m_routes->CreeTournee(1, m_routes->rowCount());
                }
                m_routes->ModifTournee(*m_chart->routes.front(), false);
            }
        }
    }
    changed = false;
}

void AssignmentPanelModel::setToPlace(const QString& text) {
    toPlace = text;
    CheckHomeDestination();
}

// Without the test for an empty home site, an empty To place would count as home for a driver who
// has none. "lyon" matches "Lyon"; spaces are not trimmed, so "Lyon " does not.
void AssignmentPanelModel::CheckHomeDestination() {
    homeDestination = !homeSite.isEmpty() && upperAscii(toPlace) == upperAscii(homeSite);
}

QString AssignmentPanelModel::chartDateText(const QDate& d) {
    // Two-digit years are placed in the 2000s: 5 March of year 24 gives "05/03/2024". An invalid
    // date gives "00/00/2000", which parseChartDate turns back into an invalid date.
    const int year = d.year() < 100 ? d.year() + 2000 : d.year();
    return QStringLiteral("%1/%2/%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(year, 4, 10, QLatin1Char('0'));
}

// Text that does not fit the pattern gives an invalid QDate, so callers must test the result
// before using it.
QDate AssignmentPanelModel::parseChartDate(const std::string& text) {
    return QDate::fromString(QString::fromStdString(text), QStringLiteral("dd/MM/yyyy"));
}

void AssignmentPanelModel::MskPickerDateChange(const QDate& picked) {
    if (!picked.isValid()) {
        return;
    }
    // A day after latestDate is pulled back to it: with the bound at 10 May, picking 12 May gives
    // 10 May. If latestDate is invalid there is no bound. The result goes to the values and the
    // chart at once, without waiting for a commit.
    date = latestDate.isValid() && picked > latestDate ? latestDate : picked;
    m_values.date = date;
    if (m_chart != nullptr) {
        m_chart->date = chartDateText(date).toStdString();
    }
}

void AssignmentPanelModel::EditKmExit(KmField field) {
    QString& text = field == KmField::Start ? kmStart : kmEnd;
    const QString& other = field == KmField::Start ? kmEnd : kmStart;
    if (text.isEmpty()) {
        text = QStringLiteral("0");
    }
    int value = 0;
    // Only the success of the two parses matters here; value is overwritten and never read.
    if (!Odometer::wholeNumber(text, value) || !Odometer::wholeNumber(other, value)) {
        // One message is enough: the check below would only say the same again.
        valid = false;
        m_host->bringToFront();
        m_host->plainMessage(m_texts.badKilometer);
        m_host->focusField(field == KmField::Start ? AssignmentPanelHost::Field::StartKm
                                                   : AssignmentPanelHost::Field::EndKm);
        return;
    }
    VerifDistKmOk(field);
}

// Text that is no number returns before the distance is touched, so the last distance stays shown.
// Any other failed check lowers valid and brings the panel to the front, yet still updates the
// distance.
KmCheck AssignmentPanelModel::VerifDistKmOk(KmField field) {
    const OdometerReading reading = Odometer::VerifDistKmOk(kmStart, kmEnd);
    if (reading.result == KmCheck::NotANumber) {
        valid = false;
        m_host->bringToFront();
        m_host->plainMessage(m_host->windowCaption() + m_texts.badKilometer);
        m_host->focusField(field == KmField::Start ? AssignmentPanelHost::Field::EndKm
                                                   : AssignmentPanelHost::Field::StartKm);
        return reading.result;
    }
    if (reading.result != KmCheck::Valid) {
        valid = false;
        m_host->bringToFront();
    }
    int start = 0;
    int end = 0;
    Odometer::wholeNumber(kmStart, start);
    Odometer::wholeNumber(kmEnd, end);
    distance = QString::number(Odometer::shownDistance(start, end));
    return reading.result;
}

// Text with a selection of -1 was typed and never matched an entry, so it is wiped and the check
// fails. Empty text passes as no choice. Meant for the two name boxes: any box other than
// DriverName sends the focus to the vehicle name.
bool AssignmentPanelModel::CheckListSelection(Box which) {
    SelectionBox& b = box(which);
    if (b.text.isEmpty() || b.selected >= 0) {
        return true;
    }
    b.text.clear();
    m_host->focusField(which == Box::DriverName ? AssignmentPanelHost::Field::DriverName
                                                : AssignmentPanelHost::Field::VehicleName);
    valid = false;
    return false;
}

// Takes the keys from the twins, not from the shown text, and cuts the places to their field
// limits. takeAssignment builds on this for the remaining fields.
void AssignmentPanelModel::takeSelection(AssignmentValues& values) const {
    values.driverKey = driverName.twinText();
    values.driverName = driverName.text;
    values.vehicleKey = vehicleName.twinText();
    values.startKm = odometerValue(kmStart);
    values.endKm = odometerValue(kmEnd);
    values.fromPlace = cutCharacters(fromPlace, FieldLimits::place);
    values.toPlace = cutCharacters(toPlace, FieldLimits::place);
}

void AssignmentPanelModel::takeAssignment(AssignmentValues& values) const {
    takeSelection(values);
    values.date = date;
    values.doubleManned = doubleManned;
    values.homeDestination = homeDestination;
    values.comment = cutCharacters(comment, FieldLimits::comment);
}

AssignmentValues AssignmentPanelModel::shownValues() const {
    // Works on a copy, so asking for the shown values does not store them.
    AssignmentValues values = m_values;
    takeAssignment(values);
    return values;
}

void AssignmentPanelModel::recordSelection() {
    // The values are filled first and the chart is copied from them, so both hold the same
    // shortened places. Without a chart the values are still updated.
    takeSelection(m_values);
    if (m_chart == nullptr) {
        return;
    }
    m_chart->driverKey = cutCharacters(m_values.driverKey.toStdString(), FieldLimits::driverKey);
    m_chart->driverName = cutCharacters(m_values.driverName.toStdString(), FieldLimits::driverName);
    m_chart->vehicleKey = cutCharacters(m_values.vehicleKey.toStdString(), FieldLimits::vehicleKey);
    m_chart->startOdometer = m_values.startKm;
    m_chart->endOdometer = m_values.endKm;
    m_chart->fromPlace = m_values.fromPlace.toStdString();
    m_chart->toPlace = m_values.toPlace.toStdString();
}

// The host is told only after the values and chart are written, so it can read the new state from
// either.
void AssignmentPanelModel::StoreSelection() {
    recordSelection();
    m_host->selectionStored();
}

// Adds the date and the double-manned flag to what recordSelection puts in the chart. The comment
// and the home flag go to the values only.
void AssignmentPanelModel::writeChartRecord() {
    recordSelection();
    takeAssignment(m_values);
    if (m_chart != nullptr) {
        m_chart->date = chartDateText(date).toStdString();
        m_chart->doubleManned = doubleManned;
    }
}

// A chart without a vehicle keeps no routes, nor does one whose routes are to be dropped.
// Otherwise a missing route is created over all rows, a single route is updated, and with several
// routes the change starts from the first.
void AssignmentPanelModel::StoreAssignment(bool dropRoutes) {
    writeChartRecord();
    if (m_chart == nullptr) {
        return;
    }
    auto& routes = m_chart->routes;
    if (dropRoutes || m_chart->vehicleKey.empty()) {
        routes.clear();
        return;
    }
    if (m_routes == nullptr) {
        return;
    }
    if (routes.empty()) {
        m_routes->CreeTournee(1, m_routes->rowCount());
    } else if (routes.size() == 1) {
        m_routes->ModifTournee(*routes.front(), true);
    } else {
        // Read before ModifTournee, which may replace the key. Later routes that had the first
        // route's old vehicle follow the chart: if the routes held 3, 5, 3 and the chart now holds
        // 7, the third becomes 7 and the second stays 5.
        const std::string previous = routes.front()->vehicleKey;
        m_routes->ModifTournee(*routes.front(), false);
        for (std::size_t i = 1; i < routes.size(); ++i) {
            if (routes[i]->vehicleKey == previous) {
                routes[i]->vehicleKey = m_chart->vehicleKey;
            }
        }
    }
}

void AssignmentPanelModel::ShowAssignment() {
    if (m_chart == nullptr) {
        return;
    }
    const QDate recorded = parseChartDate(m_chart->date);
    if (recorded.isValid()) {
        date = recorded;
    }
    for (SelectionBox* b : {&driverName, &vehicleName}) {
        const QString key = QString::fromStdString(b == &driverName ? m_chart->driverKey : m_chart->vehicleKey);
        b->select(b->findTwin(key));
        // A key that is not in the list leaves the selection at -1. Emptying the text sends the
        // exit handler down its blank branch; leftover text would mark the panel invalid and bring
        // it to the front.
        if (b->selected < 0) {
            b->text.clear();
        }
        // The exit handlers ignore an unchanged box, so the flag is raised again for each one;
        // both lower it when they finish.
        changed = true;
        if (b == &driverName) {
            CBNomChaufExit();
        } else {
            CBNomVehicExit();
        }
    }
    changed = true;
    if (m_chart->routes.size() != 1) {
        kmStart = QString::number(m_chart->startOdometer);
        // A single route's odometers replace the chart's only if both are set: 1200 and 1350 are
        // taken over, while 0 and 1350 leave the fields as they are.
        kmEnd = QString::number(m_chart->endOdometer);
    } else if (const TTournee& route = *m_chart->routes.front(); route.startOdometer != 0 && route.endOdometer != 0) {
        m_chart->startOdometer = route.startOdometer;
        m_chart->endOdometer = route.endOdometer;
        kmStart = QString::number(route.startOdometer);
        kmEnd = QString::number(route.endOdometer);
    }
    fromPlace = QString::fromStdString(m_chart->fromPlace);
    // Goes through setToPlace so that the home flag is worked out again, using the home site the
    // driver's exit handler has set above.
    setToPlace(QString::fromStdString(m_chart->toPlace));
    doubleManned = m_chart->doubleManned;
}

// Starts from valid and runs every check even after one fails, since the checks only lower the
// flag. If it ends up lowered, nothing is written to the chart and false is returned.
bool AssignmentPanelModel::CommitAssignment(bool dropRoutes) {
    valid = true;
    CheckListSelection(Box::DriverName);
    CheckListSelection(Box::VehicleName);
    EditKmExit(KmField::Start);
    EditKmExit(KmField::End);
    const bool result = valid && Odometer::VerifDistKmOk(kmStart, kmEnd).result == KmCheck::Valid;
    if (valid) {
        StoreAssignment(dropRoutes);
    }
    changed = false;
    return result;
}

void AssignmentPanelModel::copyToPrevious() {
    // The chart must not be its own predecessor: clearing the route activities below would empty
    // the list about to be copied.
    if (m_previous == nullptr || m_chart == nullptr || m_previous == m_chart) {
        return;
    }
    TDisque& p = *m_previous;
    p.discPosition = m_chart->discPosition;
    p.label = m_chart->label;
    p.date = m_chart->date;
    p.driverKey = m_chart->driverKey;
    p.driverName = m_chart->driverName;
    p.vehicleKey = m_chart->vehicleKey;
    p.saveDateTime = m_chart->saveDateTime;
    p.saveMinuteOfDay = m_chart->saveMinuteOfDay;
    p.clearRouteActivities();
    // Set after the old items are cleared, as it describes the clones added next, which belong to
    // the previous chart.
    p.routeActivitiesOwned = true;
    for (const TActivite* activity : m_chart->routeActivities.items()) {
        p.routeActivities.add(activity->clone());
    }
}

// The order matters. The first commit drops the old routes, the default route is then built on the
// chart it wrote, ShowAssignment reads the result back into the fields, and the second commit
// stores them with the routes kept. Only then is the chart copied to the previous one and the host
// told.
void AssignmentPanelModel::PrepareAssignment() {
    m_host->showCentreField();
    CommitAssignment(true);
    if (m_routes != nullptr) {
        m_routes->EnsureDefaultRoute();
    }
    ShowAssignment();
    changed = false;
    CommitAssignment(false);
    copyToPrevious();
    m_host->routesPrepared();
}

// Empties the fields, the stored values and the chart's assignment, routes included. The chart's
// own date is left alone.
void AssignmentPanelModel::startAccount() {
    FillSelectionLists(QStringLiteral("ALL"));
    fromPlace.clear();
    setToPlace(QString());
    comment.clear();
    kmStart = QStringLiteral("0");
    kmEnd = QStringLiteral("0");
    distance = QStringLiteral("0");
    doubleManned = false;
    homeSite.clear();
    homeDestination = false;
    valid = true;
    changed = false;
    m_values = AssignmentValues();
    // Replacing the values has discarded their date, so they take the one FillSelectionLists has
    // just set to latestDate.
    m_values.date = date;
    if (m_chart != nullptr) {
        m_chart->driverKey.clear();
        m_chart->driverName.clear();
        m_chart->vehicleKey.clear();
        m_chart->startOdometer = 0;
        m_chart->endOdometer = 0;
        m_chart->fromPlace.clear();
        m_chart->toPlace.clear();
        m_chart->doubleManned = false;
        m_chart->routes.clear();
    }
}

void AssignmentPanelModel::showRouteVehicle(const QString& siteKey, const QString& vehicleKey, bool withSite) {
    if (withSite) {
        // findTwin gives -1 for an unknown site, which is raised to 0, the entry for all sites.
        siteVehicle.select(std::max(0, siteVehicle.findTwin(siteKey)));
        if (siteVehicle.selected != lastVehicleSite) {
            // Kept in step with the box, so that a later siteExit sees no change and does not
            // blank the vehicle shown here.
            lastVehicleSite = siteVehicle.selected;
            const Tsite_record* site =
                m_masterData != nullptr && siteVehicle.selected > 0 ? m_masterData->site(siteKey.toInt()) : nullptr;
            if (site != nullptr) {
                FilterSelectionLists(QStringLiteral("Vehic"), site->refId);
            } else {
                FillSelectionLists(QStringLiteral("Vehic"));
            }
        }
    }
    if (vehicleName.findTwin(vehicleKey) < 0) {
        // The site filter hides the vehicle: every vehicle is offered again.
        siteVehicle.select(0);
        lastVehicleSite = 0;
        FillSelectionLists(QStringLiteral("Vehic"));
    }
    // Selected after any refill above, because refilling returns the box to its blank entry. An
    // empty key finds that entry by its empty twin.
    vehicleName.select(vehicleName.findTwin(vehicleKey));
    vehicleCode.select(vehicleCode.findTwin(vehicleKey));
    const Tvehicle_record* vehicle =
        m_masterData != nullptr && !vehicleKey.isEmpty() ? m_masterData->vehicle(vehicleKey.toInt()) : nullptr;
    vehicleCode.text = vehicle != nullptr ? vehicle->fleetReference : QString();
    // Remembering the key keeps a later exit on the same vehicle from counting as a change, which
    // would store the selection and modify the first route again.
    rememberedVehicleKey = vehicleKey;
    m_values.vehicleKey = vehicleKey;
}

// Updates the fields and stored values but not the chart. The distance comes straight from the
// odometer check, so a bad pair neither lowers valid nor shows a message.
void AssignmentPanelModel::showRouteOdometers(int start, int end) {
    kmStart = QString::number(start);
    kmEnd = QString::number(end);
    m_values.startKm = start;
    m_values.endKm = end;
    distance = QString::number(Odometer::VerifDistKmOk(kmStart, kmEnd).distance);
}

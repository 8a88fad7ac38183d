#pragma once

#include "activities/Clock.h"
#include "exchange/AssignmentValues.h"
#include "exchange/MasterData.h"
#include "exchange/OdometerCheck.h"
#include "workflow/assignment/LookupLists.h"
#include "workflow/assignment/SelectionBox.h"

#include <QDate>
#include <QString>

class ChartRoutes;
class TDisque;

// What the CentreField tab asks of the window it sits in.
class AssignmentPanelHost {
public:
    enum class Field { DriverName, VehicleName, StartKm, EndKm };

    virtual ~AssignmentPanelHost() = default;
    virtual void bringToFront() = 0;
    virtual void focusField(Field field) = 0;
    // The CentreField tab is the one shown.
    virtual bool centreFieldActive() const = 0;
    // The main window's caption (the account identifier).
    virtual QString windowCaption() const = 0;
    // A message box without icon.
    virtual void plainMessage(const QString& text) = 0;
    // The chart record took a new driver, vehicle, odometers or places: the chart is drawn again with its
    // hour dial.
    virtual void selectionStored() = 0;
    // The CentreField tab is brought to the front.
    virtual void showCentreField() {}
    // The chart's routes were rebuilt for a new chart: the modes list is filled again with every row
    // selected, and the activity marker is cleared.
    virtual void routesPrepared() {}
};

// Captions of the main window's hidden labels that the tab shows (translated with the window).
struct AssignmentTexts {
    QString all = QStringLiteral("<all>");                   // LabelAll
    QString badKilometer = QStringLiteral(" Bad kilometer"); // LabelBadKm
};

// The CentreField tab without its widgets: the boxes and fields with what they show, the flags, and the
// handlers that fill, filter and check them and write the assignment into the chart record and into the
// session's AssignmentValues. The panel widget mirrors this state and forwards its events here.
class AssignmentPanelModel {
public:
    enum class Box { SiteDriver, DriverCode, DriverName, SiteVehicle, VehicleCode, VehicleName };
    enum class KmField { Start, End };

    AssignmentPanelModel(AssignmentValues& values, AssignmentPanelHost& host, const Clock& clock = systemClock());
    // Without a window yet: the window attaches itself with setHost.
    explicit AssignmentPanelModel(AssignmentValues& values, const Clock& clock = systemClock());
    void setHost(AssignmentPanelHost* host) { m_host = host != nullptr ? host : &m_noWindow; }

    void setTexts(const AssignmentTexts& texts) { m_texts = texts; }
    const AssignmentTexts& texts() const { return m_texts; }
    // The master data of the account in use and how a driver name is fitted to the name box
    // (BuildLookupLists). The boxes are refilled by FillSelectionLists.
    void setMasterData(const MasterData* masterData, const LookupLists::NameFitter& fitName);
    const LookupLists& lookupLists() const { return m_lists; }
    // The chart record the tab assigns, and its routes; none while no chart is loaded.
    void setChart(TDisque* chart, ChartRoutes* routes);
    // The previous chart record, which PrepareAssignment fills from the chart.
    void setPreviousChart(TDisque* previous) { m_previous = previous; }
    AssignmentValues& values() { return m_values; }
    // The values as the tab shows them now, as Save and Next would record them, without recording them.
    AssignmentValues shownValues() const;

    // --- what the tab shows ---
    SelectionBox siteDriver, driverCode, driverName, siteVehicle, vehicleCode, vehicleName;
    SelectionBox& box(Box which);
    QString fromPlace;
    QString toPlace;
    QString comment;
    QString kmStart = QStringLiteral("0");
    QString kmEnd = QStringLiteral("0");
    QString distance = QStringLiteral("0");
    QDate date;
    QDate latestDate; // no later date may be picked: the day of start-up
    bool doubleManned = false;
    bool homeDestination = false;
    bool enabled = true;

    // --- panel state ---
    bool valid = true;
    bool changed = false;
    QString rememberedDriverKey;
    QString rememberedVehicleKey;
    int lastDriverSite = -1;
    int lastVehicleSite = -1;
    QString homeSite;

    // --- handlers ---
    // "SiteChauf", "SiteVehic", "Chauf", "Vehic" or "ALL".
    void FillSelectionLists(const QString& kind);
    // "Chauf" or "Vehic": the boxes keep the entries of the site with this RefID.
    void FilterSelectionLists(const QString& kind, const QString& siteRefId);
    // The operator changed the box's selection (index) or typed in it (index -1, text typed).
    void CBChange(Box which, int index, const QString& text);
    // A click in the box: as CBChange, then the box's exit handler.
    void CBClick(Box which, int index);
    void exitBox(Box which);
    void CBSocChaufExit();
    void CBSocVehicExit();
    void CBNomChaufExit();
    void CBNomVehicExit();
    // EditVilDepChange / EditVilDepExit: the To place changed.
    void setToPlace(const QString& text);
    void CheckHomeDestination();
    void MskPickerDateChange(const QDate& picked);
    void EditKmExit(KmField field);
    // 0 valid, 1 end below start, 2 difference above 2000, 3 not a number.
    KmCheck VerifDistKmOk(KmField field);
    bool CheckListSelection(Box which);
    void StoreSelection();
    void StoreAssignment(bool dropRoutes);
    void ShowAssignment();
    bool CommitAssignment(bool dropRoutes);
    // After the first complete reading of a new image: the values shown go into the new chart record.
    void PrepareAssignment();
    // Another account: its lists hold other drivers and vehicles, so nothing assigned carries over; the
    // boxes are filled again from the new lists.
    void startAccount();

    // --- what a route of the VehicleChange tab changed (CentreFieldLink) ---
    // The vehicle boxes show the vehicle of this key (refilled without site filter when the filter hides
    // it); with withSite the vehicle site box shows the site of siteKey first.
    void showRouteVehicle(const QString& siteKey, const QString& vehicleKey, bool withSite);
    void showRouteOdometers(int start, int end);

    // dd/mm/yyyy, a year below 100 taken as 20yy.
    static QString chartDateText(const QDate& date);
    static QDate parseChartDate(const std::string& text);

private:
    void fillSites(SelectionBox& box);
    void fillFromKeys(SelectionBox& box, const QStringList& keys);
    void filterFromKeys(SelectionBox& box, const QStringList& keys, const QString& siteRefId);
    void siteExit(SelectionBox& box, int& lastSite, bool drivers);
    // The driver, vehicle, odometers and places the tab shows, into values.
    void takeSelection(AssignmentValues& values) const;
    // The same with the date, the flags and the comment.
    void takeAssignment(AssignmentValues& values) const;
    void recordSelection();
    void writeChartRecord();
    void copyToPrevious();

    // Until a window attaches: nothing to focus, nothing to show.
    class NoWindow : public AssignmentPanelHost {
    public:
        void bringToFront() override {}
        void focusField(Field) override {}
        bool centreFieldActive() const override { return false; }
        QString windowCaption() const override { return {}; }
        void plainMessage(const QString&) override {}
        void selectionStored() override {}
    };

    AssignmentValues& m_values;
    NoWindow m_noWindow;
    AssignmentPanelHost* m_host = &m_noWindow;
    const Clock& m_clock;
    AssignmentTexts m_texts;
    const MasterData* m_masterData = nullptr;
    LookupLists m_lists;
    TDisque* m_chart = nullptr;
    ChartRoutes* m_routes = nullptr;
    TDisque* m_previous = nullptr;
};

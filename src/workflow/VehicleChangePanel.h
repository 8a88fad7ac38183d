#pragma once

#include "activities/ActivityGridTexts.h"
#include "workflow/Messenger.h"
#include "workflow/assignment/CentreFieldLink.h"
#include "workflow/routes/ChartRoutes.h"
#include "workflow/routes/RouteHost.h"
#include "workflow/routes/VehicleChange.h"

#include <QWidget>

#include <memory>

class MasterData;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTabWidget;
class TDisque;
class TRecap;

// The VehicleChange tab: the modes list of the chart's route activities, the Vehicle page (site, vehicle
// code and VRN boxes), the route list, "Select All" and "Vehicle Changed". The route rules are
// VehicleChange's; this panel reads the grid and boxes, shows the results, passes what a route changed at
// the chart's start or end to the CentreField tab and asks the chart window to mark the selection on the disc.
class VehicleChangePanel : public QWidget, public RouteHost {
    Q_OBJECT
public:
    // routes: the chart's route rules, which the CentreField tab uses too; centreField: where the chart's
    // vehicle, odometers and places go when a route changes them; messenger: the route messages and those
    // of the route dialog.
    VehicleChangePanel(ChartRoutes& routes, const TRecap& activities, CentreFieldLink& centreField,
                       Messenger& messenger, QWidget* parent = nullptr);
    ~VehicleChangePanel() override;

    void setActivityTexts(const ActivityGridTexts& texts) { m_gridTexts = texts; }
    // Fills the Vehicle page's boxes: the site box's "<all>" entry (allSites) and the code and registration
    // boxes' empty entry, then the sites, vehicle codes and registrations of the master data (the twins hold
    // the record indices).
    void fillVehicleBoxes(const MasterData& masterData, const QString& allSites);
    // Takes the translated hidden labels into the route texts.
    void takeTexts();

    VehicleChange& routes() { return *m_routes; }
    bool activityMarkerShown() const { return m_markerShown; }
    QTableWidget* grid() const { return m_grid; }
    QListWidget* routeList() const { return m_list; }
    QComboBox* registrationBox() const { return m_registration; }
    QString selectionCaption() const;

    // Fills the modes list, makes sure the chart has a route and shows the selection.
    void FillModesGrid();
    // Draws the span of route activities i..j (0-based) on the disc.
    void ShowSelectionOnDisc(int i, int j);
    void ShowSelectionInfo(int a, int b);
    void ShowRouteVehicle(int index);
    // Selects rows first..last (1-based) of the modes list.
    void selectRows(int first, int last);
    // The selection rectangle's rows, as last read (1-based; 0 when nothing is selected).
    void readSelection(int& top, int& bottom);
    void clearMarker();

    // --- RouteHost ---
    std::string selectedVehicleKey() const override;
    bool centreVehicleDiffers() const override;
    void takeVehicleForChart(const std::string& vehicleKey, bool withSite) override;
    void showStartOdometer(int value) override;
    void showFromPlace(const std::string& place) override;
    void showEndOdometer(int value) override;
    void showToPlace(const std::string& place) override;
    std::string registrationOf(const std::string& vehicleKey) const override;
    // The code of the vehicle whose record index the key holds; empty for none.
    QString vehicleCodeOf(const std::string& vehicleKey) const;
    void editRoute(TTournee& route) override;
    void message(const std::string& text) override;
    void routeListChanged() override;

signals:
    // The chart window's activity marker: drawn from dial position from to to, and removed.
    void discMarkerWanted(int from, int to);
    void discMarkerCleared();

public slots:
    void BtnTouSelClick();
    void BtnValidClick();
    void ListTournClick();
    void ListTournDblClick();
    void ComboImVExit();
    void ComboSExit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void setColumnWidths();
    void selectionUpdates();
    void ActiStringMouseDown(Qt::MouseButton button);
    void ActiStringMouseMove();
    void ActiStringMouseUp();
    void ActiStringKeyUp(int key);
    void fillVehicles(const QString& siteRefId);

    TDisque& m_chart;
    const TRecap& m_activities;
    std::unique_ptr<VehicleChange> m_routes;
    CentreFieldLink& m_link;
    const MasterData* m_masterData = nullptr;
    ActivityGridTexts m_gridTexts;
    Messenger& m_messenger;
    bool m_markerShown = false;
    bool m_changed = false;
    Qt::MouseButton m_mouse = Qt::NoButton;
    int m_top = 0;
    int m_bottom = 0;

    QGroupBox* m_groupList = nullptr;
    QTableWidget* m_grid = nullptr;
    QGroupBox* m_groupInfo = nullptr;
    QTabWidget* m_pages = nullptr;
    QComboBox* m_site = nullptr;
    QComboBox* m_code = nullptr;
    QComboBox* m_registration = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_selectAll = nullptr;
    QPushButton* m_valid = nullptr;
};

#pragma once

#include "engine/TTournee.h"
#include "workflow/routes/ChartRoutes.h"
#include "workflow/routes/RouteHost.h"

#include <cstdint>
#include <string>
#include <vector>

class TDisque;
class TRecap;

// Texts of the hidden labels the route operations show (translated with the main window).
struct RouteTexts {
    std::string routeAbbrev = "R";                       // LabelLibAbrvTourn
    std::string vehicleAbbrev = "V";                     // LabelLibAbrvVehic
    std::string activity = "Activity";                   // LabelLibActiv
    std::string activities = "Activities";               // LabelLibActivs
    std::string selectionOk = "OK";                      // LabelLibSelTRnOK
    std::string selectionCrossing = "Activity Crossing"; // LabelLibSelTRnKo
    std::string errorIndex = "Error Index";
};

// The routes of one chart: ranges of its route activities (rows 1..n of the modes list, n = the activity
// list without its last activity) each driven with one vehicle. The route list itself stays in the chart
// record (TDisque::routes); the rules shared with the CentreField tab are ChartRoutes', and this class adds
// the ones that split, create and complete routes for a range of rows, and the odometer and place carried
// from one completed route to the next within one operation.
class VehicleChange {
public:
    VehicleChange(ChartRoutes& rules, RouteHost& host, RouteTexts texts = {});

    TDisque& chart() { return m_chart; }
    const RouteTexts& texts() const { return m_texts; }
    void setTexts(RouteTexts texts) { m_texts = std::move(texts); }
    // n: the number of route activities (rows of the modes list).
    int rowCount() const;

    // Drops empty slots; a chart with activities and no route gets one over all rows; refreshes the list.
    void EnsureDefaultRoute();
    // Sorts the routes by first row, merges continuing routes, numbers them 1..n and shows the list again.
    void RefreshRouteList();
    // "R1[1..3]  V(AB-123)  (1000, 1100)  (LYON, PARIS)  "
    std::string RouteCaption(const TTournee& route) const;
    std::vector<std::string> routeCaptions() const;
    // Gives rows a..b to the vehicle chosen on the Vehicle page, splitting, shortening and adding routes.
    void AssignVehicleToRange(int a, int b);
    // Fills the route's odometers and places from the chart and the carried values, optionally through
    // the route dialog, and passes what the route changed at the start or end of the day on to the chart.
    void CompleteRoute(TTournee& route, int first, bool openDialog, int last);

    // The caption of the selection box for rows a..b: "Activities[2..5]: OK".
    std::string ShowSelectionInfo(int a, int b) const;
    // The first route with first row <= a and last row >= b; -1 when none.
    int FindRouteContaining(int a, int b) const;

    // The carried end odometer and place ("Vehicle Changed" and a double-click reset them first).
    void setCarried(std::int32_t odometer, std::string place);
    std::int32_t carriedOdometer() const { return m_lastEndOdometer; }
    const std::string& carriedPlace() const { return m_lastEndPlace; }

private:
    void SetRouteRange(TTournee& route, int first, bool withVehicle, int last);
    void AddRouteForSelection(int first, int last);
    void AddRouteCopy(const TTournee& model, int first, int last);
    std::int32_t distanceOfRows(int first, int last) const;

    ChartRoutes& m_rules;
    TDisque& m_chart;
    RouteHost& m_host;
    RouteTexts m_texts;
    std::int32_t m_lastEndOdometer = 0;
    std::string m_lastEndPlace;
};

// After the chart's activity list changed (a reading, an edit of the overlay, the table or the graph, a
// time-lag or distance correction): the route activities are taken again from the activity list (all but
// its last activity) and routes beyond the new last row are dropped or shortened. The route activities
// never keep pointers into a list that was freed: an empty activity list leaves them empty.
void SyncRoutesWithActivities(TDisque& chart, const TRecap& activities);

// The dial positions the activity marker spans for route activities i..j (0-based): the start of
// activity i and the end of activity j, each plus the time offset, modulo 2880. valid is false when
// either index is not below the number of activities of the list.
struct MarkerRange {
    bool valid = false;
    int from = 0;
    int to = 0;
};
MarkerRange SelectionMarker(const TRecap& activities, int i, int j, int timeOffset);

/*
 * Keeps the chart's route list in step with the chart record: routes are created from, or
 * refreshed with, the chart's current vehicle, odometers and places, so the record has to be up to
 * date first. EnsureDefaultRoute then puts the list in row order and numbers it.
 */
#include "workflow/assignment/AssignmentRoutes.h"

#include "engine/TDisque.h"

#include <algorithm>

int ChartRouteBasics::CreeTournee(int first, int last) {
    auto route = std::make_unique<TTournee>();
    // Provisional when the chart has other routes: EnsureDefaultRoute numbers them all again.
    route->number = 1;
    route->vehicleKey = m_chart.vehicleKey;
    route->firstRow = first;
    route->lastRow = last;
    route->startOdometer = m_chart.startOdometer;
    route->endOdometer = m_chart.endOdometer;
    route->startPlace = m_chart.fromPlace;
    route->endPlace = m_chart.toPlace;
    m_chart.routes.push_back(std::move(route));
    return static_cast<int>(m_chart.routes.size()) - 1;
}

void ChartRouteBasics::ModifTournee(TTournee& route, bool complete) {
    route.vehicleKey = m_chart.vehicleKey;
    if (!complete) {
        return;
    }
    // With several routes the row bounds stay as they are.
    if (m_chart.routes.size() == 1) {
        route.firstRow = 1;
        route.lastRow = rowCount();
    }
    route.startOdometer = m_chart.startOdometer;
    route.endOdometer = m_chart.endOdometer;
    route.startPlace = m_chart.fromPlace;
    route.endPlace = m_chart.toPlace;
}

void ChartRouteBasics::EnsureDefaultRoute() {
    auto& routes = m_chart.routes;
    // Null entries go first, because the sort and the numbering dereference every entry.
    routes.erase(std::remove(routes.begin(), routes.end(), nullptr), routes.end());
    if (routes.empty() && rowCount() > 0) {
        CreeTournee(1, rowCount());
    }
    std::stable_sort(routes.begin(), routes.end(),
                     [](const auto& a, const auto& b) { return a->firstRow < b->firstRow; });
    // First rows 9, 1, 5 end up as routes 3, 1, 2.
    int number = 1;
    for (auto& route : routes) {
        route->number = number++;
    }
}

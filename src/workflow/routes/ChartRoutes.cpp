/*
 * Keeps the chart's route list in one settled form: ordered by first row, with neighbours that
 * continue each other joined, and numbered from 1. EnsureDefaultRoute is the entry for a list that
 * may hold null slots; arrange and MergeRoutes dereference each slot and need such slots gone. All
 * work is done in place on the shared chart record, so an index or reference into the list may be
 * stale after arrange.
 */
#include "workflow/routes/ChartRoutes.h"

#include "engine/TDisque.h"
#include "workflow/assignment/FieldLimits.h"

#include <algorithm>

int ChartRoutes::rowCount() const {
    return m_chart.routeActivities.count();
}

int ChartRoutes::CreeTournee(int first, int last) {
    auto route = std::make_unique<TTournee>();
    route->number = 1;
    route->vehicleKey = cutCharacters(m_chart.vehicleKey, FieldLimits::vehicleKey);
    route->firstRow = first;
    route->lastRow = last;
    route->startOdometer = m_chart.startOdometer;
    route->endOdometer = m_chart.endOdometer;
    route->startPlace = cutCharacters(m_chart.fromPlace, FieldLimits::place);
    route->endPlace = cutCharacters(m_chart.toPlace, FieldLimits::place);
    m_chart.routes.push_back(std::move(route));
    // The index holds only until arrange next sorts or merges the list.
    return static_cast<int>(m_chart.routes.size()) - 1;
}

void ChartRoutes::ModifTournee(TTournee& route, bool complete) {
    route.vehicleKey = cutCharacters(m_chart.vehicleKey, FieldLimits::vehicleKey);
    if (!complete) {
        return;
    }
    // A sole route is stretched to the current row count, so no row is left without a route.
    if (m_chart.routes.size() == 1) {
        route.firstRow = 1;
        route.lastRow = rowCount();
    }
    route.startOdometer = m_chart.startOdometer;
    route.endOdometer = m_chart.endOdometer;
    route.startPlace = cutCharacters(m_chart.fromPlace, FieldLimits::place);
    route.endPlace = cutCharacters(m_chart.toPlace, FieldLimits::place);
}

void ChartRoutes::EnsureDefaultRoute() {
    std::erase_if(m_chart.routes, [](const std::unique_ptr<TTournee>& r) { return r == nullptr; });
    if (m_chart.routes.empty() && rowCount() > 0) {
        CreeTournee(1, rowCount());
    }
    arrange();
}

void ChartRoutes::arrange() {
    std::stable_sort(m_chart.routes.begin(), m_chart.routes.end(),
                     [](const std::unique_ptr<TTournee>& a, const std::unique_ptr<TTournee>& b) {
                         return a->firstRow < b->firstRow;
                     });
    // MergeRoutes compares neighbours only, so it needs the sorted list; numbering comes last so
    // that joined routes leave no gaps.
    MergeRoutes();
    int number = 1;
    for (const auto& route : m_chart.routes) {
        route->number = number++;
    }
}

void ChartRoutes::MergeRoutes() {
    auto& routes = m_chart.routes;
    std::size_t a = 0;
    while (a < routes.size()) {
        TTournee& head = *routes[a];
        std::size_t next = a + 1;
        // For one vehicle, rows 1..3 with odometers 1000 to 1100 and rows 4..6 with 1100 to 1180
        // become rows 1..6 with 1000 to 1180.
        while (next < routes.size() && routes[next]->vehicleKey == head.vehicleKey &&
               routes[next]->startOdometer == head.endOdometer) {
            ++next;
        }
        if (next > a + 1) {
            // The tail's values are copied before the erase, which destroys the route that tail
            // refers to.
            const TTournee& tail = *routes[next - 1];
            head.lastRow = tail.lastRow;
            head.endOdometer = tail.endOdometer;
            head.endPlace = tail.endPlace;
            routes.erase(routes.begin() + static_cast<std::ptrdiff_t>(a + 1),
                         routes.begin() + static_cast<std::ptrdiff_t>(next));
        }
        ++a;
    }
    std::erase_if(routes, [](const std::unique_ptr<TTournee>& r) { return r->firstRow == 0; });
}

/*
 * Keeps a chart record's activities, overlay and routes consistent, emptying activity lists
 * according to who owns their elements.
 */
#include "engine/TDisque.h"

#include <algorithm>

TDisque::TDisque() {
    routeActivities.setCapacity(TRecap::kDayCapacity);
}

TDisque::~TDisque() {
    clearRouteActivities();
    if (m_overlay) {
        m_overlay->ClearAndFree();
    }
}

void TDisque::clearRouteActivities() {
    if (routeActivitiesOwned) {
        routeActivities.ClearAndFree();
    } else {
        routeActivities.clear();
    }
}

void TDisque::setOverlay(std::unique_ptr<TRecap> overlay) {
    if (m_overlay) {
        m_overlay->ClearAndFree();
    }
    m_overlay = std::move(overlay);
}

void TDisque::fitRoutesToRows(int before, int rows) {
    if (before == 0 || rows == before) {
        return;
    }
    // Dropping comes first, so the loop below meets no null route: with 5 rows, route 7-9 goes and
    // route 4-8 becomes 4-5.
    std::erase_if(routes, [rows](const std::unique_ptr<TTournee>& r) { return r == nullptr || r->firstRow > rows; });
    for (const auto& route : routes) {
        route->lastRow = std::min(route->lastRow, rows);
    }
}

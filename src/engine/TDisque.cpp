#include "engine/TDisque.h"

TDisque::TDisque() {
    routeActivities.setCapacity(TRecap::kDayCapacity);
}

TDisque::~TDisque() {
    clearRouteActivities();
    if (m_overlay) {
        m_overlay->clearAndFree();
    }
}

void TDisque::clearRouteActivities() {
    if (routeActivitiesOwned) {
        routeActivities.clearAndFree();
    } else {
        routeActivities.clear();
    }
}

void TDisque::setOverlay(std::unique_ptr<TRecap> overlay) {
    if (m_overlay) {
        m_overlay->clearAndFree();
    }
    m_overlay = std::move(overlay);
}

#include "engine/TDisque.h"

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

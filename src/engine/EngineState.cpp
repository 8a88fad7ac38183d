/*
 * Creates the chart records of one run, ties both sets of lists to the accuracy of the current
 * chart, and frees the lists' activities at the end.
 */
#include "engine/EngineState.h"

EngineState::EngineState(WriteFileSystem& fileSystem) : m_fileSystem(fileSystem) {
    for (auto& chart : m_charts) {
        chart = std::make_unique<TDisque>();
    }
    m_previousChart = std::make_unique<TDisque>();
    m_previousChart->routeActivitiesOwned = true;
    for (int i = 0; i < kSlots; ++i) {
        for (TRecap* list :
             {&m_sampleLists[static_cast<std::size_t>(i)], &m_activityLists[static_cast<std::size_t>(i)]}) {
            list->setCapacity(TRecap::kDayCapacity);
            // Looked up at each call, so the lists follow a change of currentChart; the captured
            // pointer holds because the state cannot be copied.
            list->setAccuracyProvider([this] { return currentAccuracy(); });
        }
    }
}

EngineState::~EngineState() {
    // Lists never free on their own: the state owns every activity in them.
    for (int i = 0; i < kSlots; ++i) {
        m_charts[static_cast<std::size_t>(i)]->clearRouteActivities();
        m_sampleLists[static_cast<std::size_t>(i)].ClearAndFree();
        m_activityLists[static_cast<std::size_t>(i)].ClearAndFree();
    }
}

// Throws std::out_of_range when currentChart is not in 1 to 6.
int EngineState::currentAccuracy() const {
    return chart(currentChart).accuracy;
}

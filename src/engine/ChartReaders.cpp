#include "engine/ChartReaders.h"

#include "activities/TRecap.h"
#include "engine/EngineHost.h"
#include "engine/EngineState.h"
#include "engine/TDisque.h"

// Stand-ins until the trace readers are in: nothing is sampled, every half-minute reads as rest, and the
// activity list is a copy of the sample list. Enough for the pipeline to run end to end.

ChartReaders::ChartReaders(EngineState& state, EngineHost& host, TDisque& chart, const ReadingGeometry& geometry)
    : m_state(state), m_host(host), m_chart(chart), m_geometry(geometry), m_hasConsumption(chart.hasConso) {}

ChartReaders::~ChartReaders() = default;

void ChartReaders::sampleActivity() {
    m_chart.trace(TDisque::ActivityThickness).fill(0);
    m_chart.trace(TDisque::ActivityEdge).fill(0);
}

void ChartReaders::sampleDistance() {
    m_chart.trace(TDisque::DistanceThickness).fill(0);
    m_chart.trace(TDisque::DistanceEdge).fill(0);
}

void ChartReaders::sampleConsumption() {
    m_chart.trace(TDisque::ConsoThickness).fill(0);
    m_chart.trace(TDisque::ConsoEdge).fill(0);
}

void ChartReaders::buildActivitySamples(TRecap& target) {
    target.clear();
    target.setCurrent(nullptr);
    for (int t = 0; t < m_geometry.steps; ++t) {
        target.appendSample('R');
    }
}

void ChartReaders::buildDistance(TRecap&) {}

void ChartReaders::buildConsumption(TRecap&) {}

void ChartReaders::writeBackActivity(const TRecap&) {}

void ChartReaders::writeBackDistance(const TRecap&) {}

void ChartReaders::buildActivityList(TRecap& samples, TRecap& activities) {
    activities.clearAndFree();
    for (const TActivite* a : samples) {
        activities.add(a->clone());
    }
}

void ChartReaders::drawActivity(const TRecap&) {}

void ChartReaders::drawDistance(const TRecap&) {}

void ChartReaders::drawConsumption(const TRecap&) {}

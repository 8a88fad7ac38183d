/*
 * Runs the steps of one chart reading by pairing each trace reader with its band of the disc. The
 * constructor binds the readers to the chart's trace buffers and the engine settings; sampling
 * reads the disc bitmap, building turns the traces into activities in a TRecap, and drawing puts a
 * list on the display bitmap. Band radii are looked up afresh for sampling, write-back and
 * drawing, so the tachograph type must not change between them. Measures taken on the way go into
 * the reading held by the engine state.
 */
#include "engine/ChartReaders.h"

#include <algorithm>

#include "activities/TRecap.h"
#include "engine/ActiCounter.h"
#include "engine/BuildActivityList.h"
#include "engine/ConsoCounter.h"
#include "engine/EngineHost.h"
#include "engine/EngineState.h"
#include "engine/KmCounter.h"
#include "engine/TDisque.h"

namespace {

// Thresholds are held as bytes; a larger setting is taken as the largest byte rather than wrapped.
std::uint8_t thresholdByte(std::int32_t pixels) {
    // Negative settings become 0 and 300 becomes 255, where a bare cast would turn 300 into 44.
    return static_cast<std::uint8_t>(std::clamp(pixels, 0, 255));
}

} // namespace

ChartReaders::ChartReaders(EngineState& state, EngineHost& host, TDisque& chart, const ReadingGeometry& geometry)
    : m_state(state), m_host(host), m_chart(chart), m_geometry(geometry), m_hasConsumption(chart.hasConso) {
    GraphCounter::Thresholds thresholds{};
    if (const TachographType* type = m_state.settings.tachograph(m_chart.tachographType)) {
        thresholds = {0, thresholdByte(type->available), thresholdByte(type->work), thresholdByte(type->driving)};
    }
    const int resolution = m_state.resolution;
    const int noise = m_state.settings.options.noiseThreshold;
    const EngineColours& colours = m_state.settings.colours;

    // The reader is given raw pointers into the chart's trace buffers, so those must not be
    // reallocated while this object lives.
    m_activity = std::make_unique<ActiCounter>(m_chart.trace(TDisque::ActivityThickness).data(), thresholds,
                                               TDisque::kSteps, m_chart.trace(TDisque::ActivityEdge).data());
    m_activity->setResolution(resolution, noise);
    m_activity->setDialLines(&m_state.dialLines);
    m_activity->setColours(colours.activities);

    m_distance = std::make_unique<KmCounter>(m_chart.trace(TDisque::DistanceThickness).data(), thresholds,
                                             TDisque::kSteps, m_chart.trace(TDisque::DistanceEdge).data());
    m_distance->setResolution(resolution, noise);
    m_distance->setDialLines(&m_state.dialLines);
    m_distance->setColour(colours.km);
    const int type = m_chart.tachographType;
    // Fixed radii need both the option and a type from 1 to 3. The result is kept in the engine
    // state because distanceGeometry() consults it later; the reader must be told the same value,
    // or its mode and its band would disagree.
    m_state.fixedRadiiMode = m_state.settings.options.fixedKmBand && type >= 1 && type <= 3;
    m_distance->setFixedRadii(m_state.fixedRadiiMode);

    // m_consumption stays null for a chart without a consumption trace; the consumption steps
    // below test the pointer and then do nothing.
    if (m_hasConsumption) {
        m_consumption = std::make_unique<ConsoCounter>(m_chart.trace(TDisque::ConsoThickness).data(), thresholds,
                                                       TDisque::kSteps, m_chart.trace(TDisque::ConsoEdge).data());
        m_consumption->setResolution(resolution, noise);
        m_consumption->setDialLines(&m_state.dialLines);
        m_consumption->setColour(colours.cons);
        m_consumption->setFuel24h(m_state.settings.options.fuel24h);
    }
}

// Defined here because unique_ptr must see the full reader classes to delete them, and the header
// merely declares them.
ChartReaders::~ChartReaders() = default;

ReadingGeometry ChartReaders::bandGeometry(int inner, int outer) const {
    // Working on a copy leaves the shared geometry untouched, and a centre changed through
    // geometry() is picked up by the next step.
    ReadingGeometry geometry = m_geometry;
    geometry.innerRadius = static_cast<std::int16_t>(inner);
    geometry.outerRadius = static_cast<std::int16_t>(outer);
    return geometry;
}

ReadingGeometry ChartReaders::activityGeometry() const {
    const TachographType* type = m_state.settings.tachograph(m_chart.tachographType);
    // For a type missing from the settings, the outer radius -1 lies below the inner 0, which
    // describes a band with no radius in it.
    return type ? bandGeometry(type->activityInner, type->activityOuter) : bandGeometry(0, -1);
}

ReadingGeometry ChartReaders::distanceGeometry() const {
    if (m_state.fixedRadiiMode) {
        const int resolution = m_state.resolution;
        // Multiplying before the integer division keeps precision: a constant of 51 at resolution
        // 300 gives 15300 / 200 = 76, while taking 300 / 200 first would give 51.
        return bandGeometry(EngineSettings::kFixedDistanceInner * resolution / 200,
                            EngineSettings::kFixedDistanceOuter * resolution / 200);
    }
    const TachographType* type = m_state.settings.tachograph(m_chart.tachographType);
    return type ? bandGeometry(type->distanceInner, type->distanceOuter) : bandGeometry(0, -1);
}

ReadingGeometry ChartReaders::consumptionGeometry() const {
    const TachographType* type = m_state.settings.tachograph(m_chart.tachographType);
    ReadingGeometry geometry = type ? bandGeometry(type->consoInner, type->consoOuter) : bandGeometry(0, -1);
    geometry.consoStepFlag = m_chart.consoMode ? 0 : 1; // the mode selects the 2-litre scale
    geometry.consoThreshold = static_cast<std::int16_t>(type ? type->consoLength : 0);
    return geometry;
}

void ChartReaders::sampleActivity() {
    m_activity->readActivityBand(MonoView::of(m_chart.discBitmap), activityGeometry());
    m_state.reading.measures.doubts = m_activity->doubts();
}

void ChartReaders::sampleDistance() {
    m_distance->ReadTraceRuns(MonoView::of(m_chart.discBitmap), distanceGeometry());
}

void ChartReaders::sampleConsumption() {
    if (m_consumption) {
        m_consumption->ReadTraceRuns(MonoView::of(m_chart.discBitmap), consumptionGeometry());
    }
}

void ChartReaders::buildActivitySamples(TRecap& target) {
    m_activity->BuildList(target);
    m_state.reading.measures.oneActivity = target.count() == 1;
    // The finding is noted twice, for the result shown to the client and for the confidence
    // measures. Neither flag is cleared here, so a reading must start with both off.
    if (m_activity->wantsBeep()) {
        m_state.reading.noActivityTrace = true;
        m_state.reading.measures.noActivityTrace = true;
        m_host.beep();
    }
}

void ChartReaders::buildDistance(TRecap& target) {
    m_distance->BuildList(target);
    m_state.reading.measures.drivingSampled = m_distance->drivingSampled();
    m_state.reading.measures.fadedDriving = m_distance->fadedDriving();
}

void ChartReaders::buildConsumption(TRecap& target) {
    if (m_consumption) {
        // BuildList receives no geometry, so the scale flag and length threshold are handed over
        // first.
        m_consumption->setGeometry(consumptionGeometry());
        m_consumption->BuildList(target);
    }
}

void ChartReaders::writeBackActivity(const TRecap& list) {
    m_activity->WriteBack(list, activityGeometry());
}

void ChartReaders::writeBackDistance(const TRecap& list) {
    m_distance->WriteBack(list, distanceGeometry());
}

// The leading :: in the body selects the free function; without it the call would find this member
// again and recurse without end.
void ChartReaders::buildActivityList(TRecap& samples, TRecap& activities) {
    ::buildActivityList(samples, activities);
}

void ChartReaders::drawActivity(const TRecap& list) {
    RgbRaster& display = m_chart.displayBitmap;
    RgbCanvas canvas(display.data(), display.width(), display.height(), display.width());
    DrawTrace(*m_activity, canvas, list, activityGeometry());
}

void ChartReaders::drawDistance(const TRecap& list) {
    RgbRaster& display = m_chart.displayBitmap;
    RgbCanvas canvas(display.data(), display.width(), display.height(), display.width());
    DrawTrace(*m_distance, canvas, list, distanceGeometry());
}

void ChartReaders::drawConsumption(const TRecap& list) {
    if (m_consumption) {
        RgbRaster& display = m_chart.displayBitmap;
        RgbCanvas canvas(display.data(), display.width(), display.height(), display.width());
        DrawTrace(*m_consumption, canvas, list, consumptionGeometry());
    }
}

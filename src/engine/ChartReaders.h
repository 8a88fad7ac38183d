#pragma once

#include "engine/ReadingGeometry.h"

#include <memory>

class ActiCounter;
class ConsoCounter;
class EngineHost;
class KmCounter;
class EngineState;
class TDisque;
class TRecap;

// The trace readers of one reading (activity, distance and, when the chart has one, consumption),
// created at the start of RunReading and freed at its end. RunReading calls the steps in the order and
// under the request bits it fixes; each step works on the chart's disc bitmap and trace buffers.
class ChartReaders {
public:
    ChartReaders(EngineState& state, EngineHost& host, TDisque& chart, const ReadingGeometry& geometry);
    ~ChartReaders();
    ChartReaders(const ChartReaders&) = delete;
    ChartReaders& operator=(const ChartReaders&) = delete;

    ReadingGeometry& geometry() { return m_geometry; }
    bool hasConsumption() const { return m_hasConsumption; }

    // Sampling (request bits 0x0001, 0x0004, 0x0002).
    void sampleActivity();
    void sampleDistance();
    void sampleConsumption();
    // Building into the target list (0x0008, 0x0020, 0x0010).
    void buildActivitySamples(TRecap& target);
    void buildDistance(TRecap& target);
    void buildConsumption(TRecap& target);
    // Writing a list back into the trace buffers (0x0200, 0x0800).
    void writeBackActivity(const TRecap& list);
    void writeBackDistance(const TRecap& list);
    // The sample list of the slot into its activity list (short pieces absorbed, working day first).
    void buildActivityList(TRecap& samples, TRecap& activities);
    // Drawing onto the display bitmap (0x0040, 0x0100, 0x0080).
    void drawActivity(const TRecap& list);
    void drawDistance(const TRecap& list);
    void drawConsumption(const TRecap& list);

private:
    EngineState& m_state;
    EngineHost& m_host;
    TDisque& m_chart;
    ReadingGeometry m_geometry;
    bool m_hasConsumption;

    // The geometry of one band of the disc: the shared centre and time offset with the band's radii.
    ReadingGeometry bandGeometry(int inner, int outer) const;
    ReadingGeometry activityGeometry() const;
    ReadingGeometry distanceGeometry() const;
    ReadingGeometry consumptionGeometry() const;

    std::unique_ptr<ActiCounter> m_activity;
    std::unique_ptr<KmCounter> m_distance;
    std::unique_ptr<ConsoCounter> m_consumption;
};

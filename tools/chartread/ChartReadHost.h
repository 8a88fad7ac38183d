#pragma once

#include "engine/HeadlessHost.h"

class EngineState;

// The host of chartread's readings. Besides answering as any headless host, it keeps what the first
// calibration pass found on the scan itself (the disc centre and the time offset), which the second pass,
// working on the turned disc snapshot, no longer holds.
class ChartReadHost : public HeadlessHost {
public:
    ChartReadHost(const TextSource* texts, const EngineState& state) : HeadlessHost(texts), m_state(state) {}

    // Forgets the last scan's records and values.
    void startScan();

    // The first pass shows the main window once more after its time reference search, just before it crops
    // the scan around the centre found: the values are taken there.
    void refreshMainWindow() override;

    bool firstPassSeen() const { return m_firstPassSeen; }
    PixelPoint scanCentre() const { return m_scanCentre; }
    int timeOffset() const { return m_timeOffset; }

private:
    const EngineState& m_state;
    bool m_firstPassSeen = false;
    PixelPoint m_scanCentre{};
    int m_timeOffset = 0;
};

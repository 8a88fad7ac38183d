/*
 * Copies the centre and offset from the engine state on each refresh during calibration pass 0, so
 * the last one counts until startScan clears them.
 */
#include "chartread/ChartReadHost.h"

#include "engine/EngineState.h"

void ChartReadHost::startScan() {
    messages.clear();
    beeps = 0;
    m_firstPassSeen = false;
    m_scanCentre = {};
    m_timeOffset = 0;
}

void ChartReadHost::refreshMainWindow() {
    HeadlessHost::refreshMainWindow();
    if (m_state.calibrationPass == 0) {
        m_firstPassSeen = true;
        m_scanCentre = m_state.timeSearchCentre;
        m_timeOffset = m_state.timeReference.preparedOffset;
    }
}

/*
 * Sets the current chart's offset and rotation request, both of which must be in place before
 * RecalibrateAndRead runs.
 */
#include "view/edits/TimeLagCorrection.h"

#include "engine/ChartPipeline.h"
#include "engine/EngineState.h"

#include <cstdint>

void ApplyTimeLag(EngineState& state, EngineHost& host, int offset, bool rotate) {
    TDisque& chart = state.currentChartRecord();
    chart.timeOffset = static_cast<std::int16_t>(offset);
    chart.rotationPending = rotate;
    RecalibrateAndRead(state, host, chart, CentreStep::None);
}

/*
 * Gathers the current chart slot's record, totals and activities into a report with its pictures,
 * refusing when the activity list is empty.
 */
#include "print/SessionReport.h"

#include "engine/EngineState.h"

bool FillSessionReport(EngineState& state, const ReportAssignment& assignment, const TextSource& texts,
                       const ReportParts& parts, int zoom, const PictureSizes& previous, ChartReport& report,
                       ReportPictures& pictures) {
    const int slot = state.currentChart;
    TDisque& chart = state.chart(slot);
    TRecap& activities = state.activityList(slot);
    if (activities.isEmpty()) {
        return false;
    }
    report = FillChartReport(chart, state.dayTotals(slot), activities, assignment, texts, parts, zoom, previous);
    pictures.disc = DiscPicture(chart.displayBitmap);
    // Only the address is kept: the list stays the engine's and must outlive the painting.
    pictures.activities = &activities;
    pictures.graphStyle = GraphStyleOf(state.settings, chart.tachographType);
    return true;
}

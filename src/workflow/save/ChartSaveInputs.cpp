/*
 * Gathers what a chart file is written from into one structure, leaving the engine and the
 * assignment unchanged. Driver, vehicle, day odometers and places come from the operator's
 * assignment, while day limits, activities and routes come from the slot's chart. Activities and
 * routes keep their order, and the result holds their values rather than pointers to them.
 */
#include "workflow/save/ChartSaveInputs.h"

#include "engine/EngineState.h"
#include "workflow/assignment/AssignmentPanelModel.h"

ChartSaveInput chartSaveInput(EngineState& engine, int slot, const AssignmentValues& values, bool chartModified) {
    const TDisque& chart = engine.chart(slot);
    ChartSaveInput input;
    // Without a valid assignment date the chart record's own date text is used.
    input.date =
        values.date.isValid() ? AssignmentPanelModel::chartDateText(values.date) : QString::fromStdString(chart.date);
    input.dayStart = chart.dayStart;
    input.dayEnd = chart.dayEnd;
    input.driverKey = values.driverKey;
    input.vehicleKey = values.vehicleKey;
    input.startKm = values.startKm;
    input.endKm = values.endKm;
    input.startPlace = values.fromPlace;
    input.endPlace = values.toPlace;
    for (const TActivite* a : engine.activityList(slot)) {
        input.activities.append({a->kind(), a->start(), a->duration(), a->km(), a->conso()});
    }
    for (const auto& route : chart.routes) {
        // The route list may hold empty slots; they are left out, so positions in the input can
        // differ from those in the chart.
        if (route == nullptr) {
            continue;
        }
        ChartRoute r;
        r.vehicleKey = QString::fromStdString(route->vehicleKey);
        r.firstRow = route->firstRow;
        r.lastRow = route->lastRow;
        r.startKm = route->startOdometer;
        r.endKm = route->endOdometer;
        r.startPlace = QString::fromStdString(route->startPlace);
        r.endPlace = QString::fromStdString(route->endPlace);
        input.routes.append(r);
    }
    // The totals are read from the engine and not by slot, so unlike the activities they do not
    // follow the slot argument.
    input.totalKm = engine.totalsCopies.km;
    input.totalConso = engine.totalsCopies.conso;
    input.faultSelection = values.faultSelection;
    input.portOperations = values.portOperations;
    input.doubleManned = values.doubleManned;
    input.homeDestination = values.homeDestination;
    input.comment = values.comment;
    input.chartModified = chartModified;
    return input;
}

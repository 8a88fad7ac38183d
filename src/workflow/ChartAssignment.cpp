/*
 * Keeps the assignment of the engine's chart 1 and passes changes to the model. Methods that
 * change what the tab shows emit shownValuesChanged last, so that a listener reads finished
 * values. clearFaultSelections edits only lists in m_values and emits nothing.
 */
#include "workflow/ChartAssignment.h"

#include "engine/EngineState.h"

// The model keeps working on m_values and the routes on the engine's chart, so the engine must
// outlive this object.
ChartAssignment::ChartAssignment(EngineState& engine, const Clock& clock, QObject* parent)
    : QObject(parent), m_engine(engine), m_clock(clock), m_model(m_values, clock), m_routes(engine.chart(1)) {
    m_model.setChart(&engine.chart(1), &m_routes);
    m_model.setPreviousChart(&engine.previousChart());
}

ChartAssignment::~ChartAssignment() = default;

void ChartAssignment::masterDataLoaded(const MasterData* masterData) {
    m_masterData = masterData;
    m_model.setMasterData(masterData, m_fitter);
    m_model.FillSelectionLists(QStringLiteral("ALL"));
    emit shownValuesChanged();
}

void ChartAssignment::PrepareAssignment() {
    m_model.PrepareAssignment();
    emit shownValuesChanged();
}

void ChartAssignment::startAccount() {
    m_model.startAccount();
    emit shownValuesChanged();
}

void ChartAssignment::takeVehicle(const QString& siteKey, const QString& vehicleKey, bool withSite) {
    m_model.showRouteVehicle(siteKey, vehicleKey, withSite);
    emit shownValuesChanged();
}

void ChartAssignment::showStartOdometer(int value) {
    // The model takes both odometers at once, so the one that did not change comes from the chart
    // record.
    m_model.showRouteOdometers(value, m_engine.chart(1).endOdometer);
    emit shownValuesChanged();
}

void ChartAssignment::showEndOdometer(int value) {
    m_model.showRouteOdometers(m_engine.chart(1).startOdometer, value);
    emit shownValuesChanged();
}

void ChartAssignment::showFromPlace(const QString& place) {
    m_model.fromPlace = place;
    // The place is written to the model and to m_values, so readers of either see it at once.
    m_values.fromPlace = place;
    emit shownValuesChanged();
}

void ChartAssignment::showToPlace(const QString& place) {
    m_model.setToPlace(place);
    m_values.toPlace = place;
    emit shownValuesChanged();
}

void ChartAssignment::clearFaultSelections() {
    m_values.faultSelection.clear();
    m_values.portOperations.clear();
}

SaveOutcome ChartAssignment::saveChartAndNext(SaveHost& host, const QString& chartDataDirectory, ImageQueue* queue,
                                              const QString& archiveFile) {
    // This stands in until master data is loaded. Being static, it outlives any reference the
    // context holds.
    static const MasterData kNoMasterData;
    SaveAndNext save(host, m_clock, m_engine.fileSystem());
    save.setTexts(m_saveTexts);
    SaveAndNext::Context context{m_engine,           m_model, m_masterData != nullptr ? *m_masterData : kNoMasterData,
                                 chartDataDirectory, queue,   m_chartModified,
                                 archiveFile};
    SaveOutcome outcome = save.BtnAcceptClick(context);
    emit shownValuesChanged();
    return outcome;
}

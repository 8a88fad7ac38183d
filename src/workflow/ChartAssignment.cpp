#include "workflow/ChartAssignment.h"

#include "engine/EngineState.h"

ChartAssignment::ChartAssignment(EngineState& engine, const Clock& clock, QObject* parent)
    : QObject(parent), m_engine(engine), m_clock(clock), m_model(m_values, clock),
      m_routes(engine.chart(1), [&engine] { return std::max(0, engine.activityList(1).count() - 1); }) {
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

void ChartAssignment::clearFaultSelections() {
    m_values.faultSelection.clear();
    m_values.portOperations.clear();
}

SaveOutcome ChartAssignment::saveChartAndNext(SaveHost& host, const QString& chartDataDirectory, ImageQueue* queue,
                                              const QString& archiveFile) {
    static const MasterData kNoMasterData;
    SaveAndNext save(host, m_clock);
    save.setTexts(m_saveTexts);
    SaveAndNext::Context context{m_engine,           m_model, m_masterData != nullptr ? *m_masterData : kNoMasterData,
                                 chartDataDirectory, queue,   m_chartModified,
                                 archiveFile};
    SaveOutcome outcome = save.BtnAcceptClick(context);
    emit shownValuesChanged();
    return outcome;
}

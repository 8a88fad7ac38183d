#pragma once

#include "exchange/AssignmentValues.h"
#include "workflow/assignment/AssignmentPanelModel.h"
#include "workflow/assignment/CentreFieldLink.h"
#include "workflow/routes/ChartRoutes.h"
#include "workflow/save/SaveAndNext.h"

#include <QObject>

#include <memory>

class EngineState;
class ImageQueue;

// The assignment of the chart on screen as the session keeps it: the values (read by Save and Next and
// printing), the CentreField tab's state and rules, the chart's route rules, the chart-modified flag, and
// Save and Next. No widgets: the CentreField panel shows the model and the fault list dialog edits the
// values. What a route of the VehicleChange tab changes comes in through the CentreFieldLink.
class ChartAssignment : public QObject, public CentreFieldLink {
    Q_OBJECT
public:
    explicit ChartAssignment(EngineState& engine, const Clock& clock = systemClock(), QObject* parent = nullptr);
    ~ChartAssignment() override;

    AssignmentValues& values() { return m_values; }
    const AssignmentValues& values() const { return m_values; }
    AssignmentPanelModel& model() { return m_model; }
    // What Save and Next would save now: the values as the CentreField tab shows them (printing reads these).
    AssignmentValues shownValues() const { return m_model.shownValues(); }

    // How a driver name is fitted to the name box (the panel measures it with its font).
    void setNameFitter(LookupLists::NameFitter fitter) { m_fitter = std::move(fitter); }
    // After every master data import: the lookup lists, and every box filled.
    void masterDataLoaded(const MasterData* masterData);
    const MasterData* masterData() const { return m_masterData; }

    // The route rules of the chart, shared by both assignment tabs.
    ChartRoutes& routes() { return m_routes; }

    // After the first complete reading of a new image.
    void PrepareAssignment();
    // Another account was activated: the assignment starts empty.
    void startAccount();

    // --- CentreFieldLink ---
    QString vehicleKey() const override { return m_model.vehicleName.twinText(); }
    void takeVehicle(const QString& siteKey, const QString& vehicleKey, bool withSite) override;
    void showStartOdometer(int value) override;
    void showFromPlace(const QString& place) override;
    void showEndOdometer(int value) override;
    void showToPlace(const QString& place) override;
    // A move to another chart: its faults and port operations are its own.
    void clearFaultSelections();

    // Set when the operator changes activities; written into the chart data file; cleared by a move.
    void setChartModified(bool modified) { m_chartModified = modified; }
    bool chartModified() const { return m_chartModified; }

    // Save and Next: checks, files into chartDataDirectory (through the engine state's file system), disposal
    // and the move through queue.
    SaveOutcome saveChartAndNext(SaveHost& host, const QString& chartDataDirectory, ImageQueue* queue,
                                 const QString& archiveFile = {});
    void setSaveTexts(const SaveTexts& texts) { m_saveTexts = texts; }

signals:
    // The model's values changed without the panel: it shows them again.
    void shownValuesChanged();

private:
    EngineState& m_engine;
    const Clock& m_clock;
    AssignmentValues m_values;
    AssignmentPanelModel m_model;
    ChartRoutes m_routes;
    LookupLists::NameFitter m_fitter = [](const QString& name) { return name; };
    const MasterData* m_masterData = nullptr;
    SaveTexts m_saveTexts;
    bool m_chartModified = false;
};

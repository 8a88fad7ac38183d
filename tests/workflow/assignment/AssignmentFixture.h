#pragma once

#include "engine/EngineState.h"
#include "exchange/MasterData.h"
#include "workflow/assignment/AssignmentPanelModel.h"
#include "workflow/routes/ChartRoutes.h"
#include "workflow/routes/VehicleChange.h"

#include "QueueFixture.h"

#include <QStringList>

#include <gtest/gtest.h>

// Records what the CentreField tab asks of its window.
class RecordingPanelHost : public AssignmentPanelHost {
public:
    QStringList log; // "front", "focus DriverName", "message <text>", "stored", "centre", "routes"
    bool centreActive = true;

    void bringToFront() override { log << QStringLiteral("front"); }
    void focusField(Field field) override {
        static const char* names[] = {"DriverName", "VehicleName", "StartKm", "EndKm"};
        log << QStringLiteral("focus ") + QLatin1String(names[static_cast<int>(field)]);
    }
    bool centreFieldActive() const override { return centreActive; }
    QString windowCaption() const override { return QStringLiteral("PENNWAY01"); }
    void plainMessage(const QString& text) override { log << QStringLiteral("message ") + text; }
    void selectionStored() override { log << QStringLiteral("stored"); }
    void showCentreField() override { log << QStringLiteral("centre"); }
    void routesPrepared() override { log << QStringLiteral("routes"); }
    QStringList messages() const { return log.filter(QStringLiteral("message ")); }
};

// Two sites (S10 works Monday to Friday, S20 Monday to Saturday), four drivers (0 and 1 on S10, 2 and 3
// on S20; 3 without FinishDate), three vehicles (0 and 1 on S10, 2 on S20), five fault codes.
inline MasterData assignmentMasterData() {
    QList<Tsite_record> sites{{"4", "WAKEFIELD DEPOT", "S10", "Depot"}, {"2", "GOOLE PORT", "S20", "Port"}};
    QList<Tweek_record> weeks{{"S10", {"1", "2", "3", "4", "5"}}, {"S20", {"1", "2", "3", "4", "5", "6"}}};
    QList<Tdriver_record> drivers{
        {"3", "D101", "S10", "Mr", "HAWKSBY", "Jonah", "PW011", "2018-03-05T00:00:00", "2099-12-31T00:00:00",
         "WAKEFIELD DEPOT"},
        {"5", "D102", "S10", "Ms", "ELLERBY", "Priya", "PW012", "2020-07-13T00:00:00", "2026-06-30T00:00:00",
         "WAKEFIELD DEPOT"},
        {"1", "D103", "S20", "Mr", "THWAITE", "Samuel", "PW013", "2022-01-10T00:00:00", "2099-12-31T00:00:00",
         "GOOLE PORT"},
        {"2", "D104", "S20", "Mrs", "ROSEDALE", "Kira", "PW014", "2024-09-02T00:00:00", "", "GOOLE PORT"}};
    QList<Tvehicle_record> vehicles{{"3", "V21", "S10", "PN21 WFD", "Rigid", "Box", "PF21", "WAKEFIELD DEPOT"},
                                    {"2", "V22", "S10", "PN68 WKF", "Artic", "Curtain", "PF22", "WAKEFIELD DEPOT"},
                                    {"1", "V23", "S20", "PN72 GLE", "Artic", "Chassis", "PF23", "GOOLE PORT"}};
    QList<Tfault_record> faults{{"", "F01", "NOCHT", "No chart"},
                                {"", "F02", "CLOCK", "Clock stopped"},
                                {"", "F03", "STYL", "Stylus fault"},
                                {"", "F04", "OVRUN", "Over 24 hours"},
                                {"", "F05", "MANEN", "Manual entries missing"}};
    MasterData data;
    data.setData(sites, weeks, drivers, vehicles, faults);
    return data;
}

// A panel over the master data above and chart slot 1 of an engine state whose activity list holds a
// rest, a drive and a rest; the clock says 16 December 2026.
class AssignmentFixture : public ::testing::Test {
protected:
    AssignmentFixture() {
        m_master = assignmentMasterData();
        m_panel.setMasterData(&m_master, [](const QString& name) { return name; });
        m_panel.setChart(&m_engine.chart(1), &m_routes);
        m_panel.setPreviousChart(&m_engine.previousChart());
        m_panel.FillSelectionLists(QStringLiteral("ALL"));
        TRecap& list = m_engine.activityList(1);
        list.add(TActivite::create('R', 0, 720));
        list.add(TActivite::create('C', 720, 240, 80));
        list.add(TActivite::create('R', 960, 1920));
        SyncRoutesWithActivities(m_engine.chart(1), list); // as after a reading
    }
    ~AssignmentFixture() override {
        m_engine.chart(1).clearRouteActivities();
        m_engine.activityList(1).ClearAndFree();
    }

    // Chooses the entry showing text in a box as a click would.
    void choose(AssignmentPanelModel::Box which, const QString& text) {
        const int index = m_panel.box(which).find(text);
        ASSERT_GE(index, 0) << text.toStdString();
        m_panel.CBClick(which, index);
    }
    // Types text into a box and leaves it.
    void type(AssignmentPanelModel::Box which, const QString& text) {
        m_panel.CBChange(which, -1, text);
        m_panel.exitBox(which);
    }

    FixedClock m_clock{LocalDateTime{2026, 12, 16, 12, 0}};
    MasterData m_master;
    EngineState m_engine;
    AssignmentValues m_values;
    RecordingPanelHost m_host;
    ChartRoutes m_routes{m_engine.chart(1)};
    AssignmentPanelModel m_panel{m_values, m_host, m_clock};
};

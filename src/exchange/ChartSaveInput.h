#pragma once

#include "exchange/UMasterDataXML.h"

#include <QList>
#include <QString>

// What a chart data file is made of, taken from the chart record, the main window and the fault dialog
// at the moment of saving. Plain values, so that the export does not depend on the engine.

struct ChartActivity {
    char kind = 'R';  // 'R' rest, 'D' availability, 'T' work, 'C' driving
    int start = 0;    // half-minutes 0..2879
    int duration = 0; // half-minutes
    int km = 0;
    int conso = 0;
};

// A range of activities driven with one vehicle.
struct ChartRoute {
    QString vehicleKey; // master data index of the vehicle as decimal text; empty for none
    int firstRow = 0;   // 1-based activity numbers
    int lastRow = 0;
    int startKm = 0;
    int endKm = 0;
    QString startPlace;
    QString endPlace;
};

struct ChartSaveInput {
    QString date;     // dd/mm/yyyy
    int dayStart = 0; // half-minutes
    int dayEnd = 0;
    QString driverKey;  // master data index of the driver as decimal text; empty when not assigned
    QString vehicleKey; // master data index of the vehicle as decimal text; empty when not assigned
    int startKm = 0;
    int endKm = 0;
    QString startPlace;
    QString endPlace;
    QList<ChartActivity> activities;
    QList<ChartRoute> routes;
    quint16 totalKm = 0; // day totals of the driving activities
    quint16 totalConso = 0;
    QList<int> faultSelection; // indices into the master data's fault list
    QList<Tport_record> portOperations;
    bool doubleManned = false;
    bool homeDestination = false;
    QString comment;
    bool chartModified = false;
};

#pragma once

#include "exchange/UMasterDataXML.h"

#include <QDate>
#include <QList>
#include <QString>

// What the operator assigned to the chart on screen: the values of the CentreField tab and of the fault
// list. The session holds one; Save and Next and printing read it without touching a widget.
struct AssignmentValues {
    QDate date;
    QString driverKey; // master data index of the driver as decimal text; empty when none is chosen
    QString driverName;
    QString vehicleKey; // master data index of the vehicle as decimal text; empty when none is chosen
    int startKm = 0;
    int endKm = 0;
    QString fromPlace;
    QString toPlace;
    bool doubleManned = false;
    bool homeDestination = false;
    QString comment;
    QList<int> faultSelection; // indices into the master data's fault list, increasing
    QList<Tport_record> portOperations;

    bool driverAssigned() const { return !driverKey.trimmed().isEmpty(); }
    bool vehicleAssigned() const { return !vehicleKey.trimmed().isEmpty(); }
};

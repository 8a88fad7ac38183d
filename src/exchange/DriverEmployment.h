#pragma once

#include "exchange/UMasterDataXML.h"

#include <QDate>

// Whether a chart date lies within a driver's StartDate and FinishDate, both days included. The dates
// are read from characters 1-4 (year), 6-7 (month) and 9-10 (day) of the master data texts.
enum class Employment { Employed, Outside, Unreadable };

Employment driverEmployment(const Tdriver_record& driver, const QDate& chartDate);

// The date in a master data date text; invalid when the text is not of that form.
QDate masterDataDate(const QString& text);

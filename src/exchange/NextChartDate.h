#pragma once

#include "activities/Clock.h"
#include "exchange/MasterData.h"

#include <QDate>
#include <QString>

// The date of the next chart after one dated chartDate, from the working week of the site with RefID
// siteRefId: the next working day of that site (the chart date itself when the site works that weekday
// only), or the next day when the site has no working week. Never later than today.
QDate NextChartDate(const QDate& chartDate, const QString& siteRefId, const MasterData& masterData,
                    const Clock& clock = systemClock());

#pragma once

#include "engine/ReadingConfidence.h"

#include <QString>
#include <QStringList>

#include <vector>

class TRecap;

// What the main window shows beside the day totals: how far the reading can be trusted, the dial spans to
// look at, and the drivers' hours rules the day breaks.
struct ChartChecks {
    bool read = false; // a chart has been read; nothing is shown before
    bool assessed = false;
    ConfidenceLevel level = ConfidenceLevel::Good;
    QString levelName;   // "good", "check", "poor"
    QStringList reasons; // in words
    std::vector<ConfidenceSpan> spans;
    QStringList infringements; // one line each, in words
    QStringList shortRules;    // the same, a few words each
};

// The checks of an activity list and the confidence of its reading (not assessed: no level is shown).
ChartChecks MakeChartChecks(const ReadingConfidence& confidence, const TRecap& activities, char separator);

#pragma once

#include "engine/ReadingConfidence.h"
#include "hours/DriversHours.h"

#include <QString>
#include <QStringList>

#include <functional>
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
    // What the texts were made from, for a language to say them again.
    std::vector<ConfidenceReason> reasonCodes;
    std::vector<DriversHours::Infringement> found;
    char separator = ':';
};

// The checks of an activity list and the confidence of its reading (not assessed: no level is shown).
ChartChecks MakeChartChecks(const ReadingConfidence& confidence, const TRecap& activities, char separator);

// The name of a language text after a stable identifier: "LabRule" and "weekly-rest-late" give
// "LabRuleWeeklyRestLate".
QString LanguageKey(const char* prefix, const char* identifier);

// The names of the texts a language file may give for the checks: "LabLevelGood", "LabReasonWeakCentre",
// "LabRuleDailyRest" (a few words), "LabRuleDailyRestText" (the full line, "%1" the amount and "%2" the time).
QStringList ChecksTextKeys();

// The checks in a language: `text` gives the language's text of a key, or nothing where it has none (the
// English text stays).
ChartChecks TranslatedChecks(const ChartChecks& checks, const std::function<QString(const QString& key)>& text);

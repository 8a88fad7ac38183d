#include "workflow/checks/ChartChecks.h"

#include "activities/TRecap.h"
#include "hours/DriversHours.h"

namespace {

QString shortText(DriversHours::Rule rule) {
    switch (rule) {
    case DriversHours::Rule::ContinuousDriving:
        return QStringLiteral("no break in 4 h 30");
    case DriversHours::Rule::DailyDrivingOver9h:
        return QStringLiteral("driving > 9 h");
    case DriversHours::Rule::DailyDrivingOver10h:
        return QStringLiteral("driving > 10 h");
    case DriversHours::Rule::DailyRestUnder9h:
        return QStringLiteral("rest < 9 h");
    }
    return QString::fromLatin1(DriversHours::ruleName(rule));
}

} // namespace

ChartChecks MakeChartChecks(const ReadingConfidence& confidence, const TRecap& activities, char separator) {
    ChartChecks checks;
    checks.read = !activities.isEmpty();
    checks.assessed = confidence.assessed;
    if (confidence.assessed) {
        checks.level = confidence.level;
        checks.levelName = QString::fromLatin1(levelName(confidence.level));
        for (const ConfidenceReason reason : confidence.reasons) {
            checks.reasons << QString::fromStdString(describe(reason));
        }
        checks.spans = confidence.spans;
    }
    for (const DriversHours::Infringement& f : DriversHours::check(activities)) {
        checks.infringements << QString::fromStdString(DriversHours::describe(f, separator));
        const QString s = shortText(f.rule);
        if (!checks.shortRules.contains(s)) {
            checks.shortRules << s;
        }
    }
    return checks;
}

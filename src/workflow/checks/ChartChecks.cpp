/*
 * Gathers the confidence of a reading and the drivers' hours infringements of the day into one set
 * of English texts, and can say that set again in another language. MakeChartChecks keeps the
 * reason codes, the infringements and the separator beside the texts, and TranslatedChecks works
 * from these, so it needs a set that MakeChartChecks filled. Language texts are found by keys
 * built from stable identifiers; where a language has none, the English text stays.
 */
#include "workflow/checks/ChartChecks.h"

#include "activities/TRecap.h"
#include "activities/TimeText.h"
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
    // A rule without a short form above shows its identifier instead of an empty text.
    return QString::fromLatin1(DriversHours::ruleName(rule));
}

// ChecksTextKeys lists its keys from these two arrays. A level or rule absent here would still be
// looked up in translation, but its key would not be listed.
constexpr ConfidenceLevel kLevels[] = {ConfidenceLevel::Good, ConfidenceLevel::Check, ConfidenceLevel::Poor};
constexpr DriversHours::Rule kRules[] = {DriversHours::Rule::ContinuousDriving, DriversHours::Rule::DailyDrivingOver9h,
                                         DriversHours::Rule::DailyDrivingOver10h, DriversHours::Rule::DailyRestUnder9h};

QString levelKey(ConfidenceLevel level) {
    return LanguageKey("LabLevel", levelName(level));
}

QString reasonKey(ConfidenceReason reason) {
    return LanguageKey("LabReason", reasonName(reason));
}

QString ruleKey(DriversHours::Rule rule) {
    return LanguageKey("LabRule", DriversHours::ruleName(rule));
}

} // namespace

QString LanguageKey(const char* prefix, const char* identifier) {
    QString key = QString::fromLatin1(prefix);
    // Empty parts have to be skipped, because front() needs at least one character; a doubled
    // hyphen would otherwise produce such a part.
    for (const QString& part : QString::fromLatin1(identifier).split(QLatin1Char('-'), Qt::SkipEmptyParts)) {
        key += part.front().toUpper() + part.mid(1);
    }
    return key;
}

QStringList ChecksTextKeys() {
    QStringList keys;
    for (const ConfidenceLevel level : kLevels) {
        keys << levelKey(level);
    }
    for (const ConfidenceReason reason : kConfidenceReasons) {
        keys << reasonKey(reason);
    }
    for (const DriversHours::Rule rule : kRules) {
        keys << ruleKey(rule) << ruleKey(rule) + QStringLiteral("Text");
    }
    return keys;
}

ChartChecks TranslatedChecks(const ChartChecks& checks, const std::function<QString(const QString& key)>& text) {
    ChartChecks out = checks;
    const auto replace = [&text](QString& target, const QString& key) {
        if (const QString t = text(key); !t.isEmpty()) {
            target = t;
        }
    };
    if (checks.assessed) {
        replace(out.levelName, levelKey(checks.level));
    }
    // Reason i is the text of code i, so the two lists are walked together; the double bound
    // covers lists of different length.
    for (std::size_t i = 0; i < checks.reasonCodes.size() && i < static_cast<std::size_t>(out.reasons.size()); ++i) {
        replace(out.reasons[static_cast<qsizetype>(i)], reasonKey(checks.reasonCodes[i]));
    }
    // Built afresh from found instead of replaced in place: shortRules holds no duplicates, so its
    // positions do not match those of found.
    out.infringements.clear();
    out.shortRules.clear();
    for (const DriversHours::Infringement& f : checks.found) {
        QString line = text(ruleKey(f.rule) + QStringLiteral("Text"));
        if (line.isEmpty()) {
            line = QString::fromStdString(DriversHours::describe(f, checks.separator));
        } else {
            // The amount is in half minutes and FormatMinutes is given minutes: 540 becomes 270,
            // and an odd half minute is dropped. The time stays in half minutes for
            // FormatHalfMinutes.
            line.replace(QStringLiteral("%1"), QString::fromStdString(FormatMinutes(f.amount / 2, checks.separator)));
            line.replace(QStringLiteral("%2"), QString::fromStdString(FormatHalfMinutes(f.at, checks.separator)));
        }
        out.infringements << line;
        QString s = shortText(f.rule);
        replace(s, ruleKey(f.rule));
        // Compared after translation, so a rule broken twice gives one short entry, while
        // infringements keeps a line for each.
        if (!out.shortRules.contains(s)) {
            out.shortRules << s;
        }
    }
    return out;
}

ChartChecks MakeChartChecks(const ReadingConfidence& confidence, const TRecap& activities, char separator) {
    ChartChecks checks;
    checks.read = !activities.isEmpty();
    checks.assessed = confidence.assessed;
    // Without an assessment the level keeps its default, Good, so assessed has to be tested before
    // level is used. The hours rules below are checked either way.
    if (confidence.assessed) {
        checks.level = confidence.level;
        checks.levelName = QString::fromLatin1(levelName(confidence.level));
        for (const ConfidenceReason reason : confidence.reasons) {
            checks.reasons << QString::fromStdString(describe(reason));
        }
        checks.spans = confidence.spans;
        checks.reasonCodes = confidence.reasons;
    }
    checks.separator = separator;
    checks.found = DriversHours::check(activities);
    for (const DriversHours::Infringement& f : checks.found) {
        checks.infringements << QString::fromStdString(DriversHours::describe(f, separator));
        const QString s = shortText(f.rule);
        if (!checks.shortRules.contains(s)) {
            checks.shortRules << s;
        }
    }
    return checks;
}

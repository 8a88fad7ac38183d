/*
 * Feeds hand-built confidence results and activity lists to MakeChartChecks and compares the texts
 * that come out. The result is then passed through TranslatedChecks, which takes a function from
 * key to text, so that both language files can be tried on the same data. Times are counted in
 * half minutes, 120 to the hour, and are written out with the separator the caller chose. The last
 * case fixes what is shown before any reading.
 */
#include "workflow/checks/ChartChecks.h"

#include "activities/TActivite.h"
#include "activities/TRecap.h"
#include "config/TFineIniFile.h"

#include <gtest/gtest.h>

namespace {

// What the main window shows beside the totals, from the reading's confidence and the activity list.
TEST(ChartChecksTest, LevelReasonsSpansAndRules) {
    TRecap list;
    // 5 h of driving in one go, then 19 h of rest.
    list.add(TActivite::create('C', 0, 600));
    // The last argument is a length, not an end: 600 + 2280 = 2880 half minutes, so the two
    // activities fill exactly 24 h.
    list.add(TActivite::create('R', 600, 2280));
    ReadingConfidence confidence;
    confidence.assessed = true;
    confidence.level = ConfidenceLevel::Poor;
    confidence.reasons = {ConfidenceReason::TimeReferenceNotFound, ConfidenceReason::NearLimit};
    confidence.spans = {{100, 140, ConfidenceReason::NearLimit}};

    const ChartChecks checks = MakeChartChecks(confidence, list, ':');
    EXPECT_TRUE(checks.read);
    EXPECT_EQ(checks.levelName, QStringLiteral("poor"));
    ASSERT_EQ(checks.reasons.size(), 2);
    EXPECT_TRUE(checks.reasons.front().contains(QStringLiteral("time reference was not found")));
    EXPECT_EQ(checks.spans, confidence.spans);
    // The driving starts at 0 and lasts 600 half minutes, hence 05:00; the limit of 4 h 30 is 540
    // half minutes, so it is passed at 04:30. The colon in the times is the separator given above.
    EXPECT_EQ(checks.infringements,
              QStringList{QStringLiteral("Continuous driving 05:00 without a 45 min break (4 h 30 passed at 04:30)")});
    EXPECT_EQ(checks.shortRules, QStringList{QStringLiteral("no break in 4 h 30")});
    list.ClearAndFree();
}

// The checks in a language: the English file says exactly what the engine says, the French one says it all
// in French with the same times.
TEST(ChartChecksTest, TheLanguageFilesSayEveryLevelReasonAndRule) {
    ChartChecks checks;
    checks.read = true;
    checks.assessed = true;
    checks.level = ConfidenceLevel::Check;
    checks.levelName = QStringLiteral("check");
    for (const ConfidenceReason r : kConfidenceReasons) {
        checks.reasonCodes.push_back(r);
        checks.reasons << QString::fromStdString(describe(r));
    }
    using DriversHours::Rule;
    for (const Rule rule :
         {Rule::ContinuousDriving, Rule::DailyDrivingOver9h, Rule::DailyDrivingOver10h, Rule::DailyRestUnder9h}) {
        // 1260 / 120 = 10.5 h is the moment and 1230 / 120 = 10.25 h the length. The rules share
        // these numbers, so their sentences differ only by the rule.
        const DriversHours::Infringement f{rule, 1260, 1230}; // at 10:30, 10:15 long
        checks.found.push_back(f);
        checks.infringements << QString::fromStdString(DriversHours::describe(f, 'h'));
    }
    // The translation writes the times anew from the numbers in found, so it needs the separator
    // as well as the finished English sentences.
    checks.separator = 'h';
    const auto in = [](const char* language) {
        const TFineIniFile file(QStringLiteral(CORVANE_SOURCE_DIR "/data/LANG/%1/BreviloxTrad.ini").arg(language));
        // The file is captured by value because the returned function outlives this local. A key
        // that is absent gives the empty default, which the loop below relies on to find gaps.
        return [file](const QString& key) { return file.ReadField(QStringLiteral("FormLec"), key, QString(), 0); };
    };
    for (const QString& key : ChecksTextKeys()) {
        EXPECT_FALSE(in("ENG")(key).isEmpty()) << key.toStdString();
        EXPECT_FALSE(in("FRA")(key).isEmpty()) << key.toStdString();
    }

    const ChartChecks english = TranslatedChecks(checks, in("ENG"));
    EXPECT_EQ(english.levelName, QStringLiteral("check"));
    // Ties the English file to the wording of describe(): changing a sentence in one place only
    // fails here.
    EXPECT_EQ(english.reasons, checks.reasons);
    EXPECT_EQ(english.infringements, checks.infringements);
    EXPECT_EQ(english.shortRules, (QStringList{QStringLiteral("no break in 4 h 30"), QStringLiteral("driving > 9 h"),
                                               QStringLiteral("driving > 10 h"), QStringLiteral("rest < 9 h")}));

    const ChartChecks french = TranslatedChecks(checks, in("FRA"));
    EXPECT_EQ(french.levelName, QStringLiteral("à vérifier"));
    ASSERT_EQ(french.reasons.size(), checks.reasons.size());
    for (qsizetype i = 0; i < french.reasons.size(); ++i) {
        // Catches a reason that was left in English.
        EXPECT_NE(french.reasons[i], checks.reasons[i]);
    }
    EXPECT_EQ(french.infringements.front(),
              QStringLiteral("Conduite continue 10h15 sans pause de 45 min (4 h 30 dépassées à 10h30)"));
    EXPECT_EQ(french.shortRules.back(), QStringLiteral("repos < 9 h"));
}

// A default confidence with an empty list stands for the time before a reading: neither flag is
// set and no rule is reported as broken.
TEST(ChartChecksTest, NothingBeforeAReading) {
    TRecap list;
    const ChartChecks checks = MakeChartChecks(ReadingConfidence{}, list, ':');
    EXPECT_FALSE(checks.read);
    EXPECT_FALSE(checks.assessed);
    EXPECT_TRUE(checks.infringements.isEmpty());
}

} // namespace

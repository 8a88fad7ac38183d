#include "workflow/checks/ChartChecks.h"

#include "activities/TActivite.h"
#include "activities/TRecap.h"

#include <gtest/gtest.h>

namespace {

// What the main window shows beside the totals, from the reading's confidence and the activity list.
TEST(ChartChecksTest, LevelReasonsSpansAndRules) {
    TRecap list;
    // 5 h of driving in one go, then 19 h of rest.
    list.add(TActivite::create('C', 0, 600));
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
    EXPECT_EQ(checks.infringements,
              QStringList{QStringLiteral("Continuous driving 05:00 without a 45 min break (4 h 30 passed at 04:30)")});
    EXPECT_EQ(checks.shortRules, QStringList{QStringLiteral("no break in 4 h 30")});
    list.ClearAndFree();
}

TEST(ChartChecksTest, NothingBeforeAReading) {
    TRecap list;
    const ChartChecks checks = MakeChartChecks(ReadingConfidence{}, list, ':');
    EXPECT_FALSE(checks.read);
    EXPECT_FALSE(checks.assessed);
    EXPECT_TRUE(checks.infringements.isEmpty());
}

} // namespace

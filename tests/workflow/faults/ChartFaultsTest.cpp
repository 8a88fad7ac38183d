#include "workflow/faults/ChartFaults.h"

#include <gtest/gtest.h>

using namespace ChartFaults;

TEST(FaultSelection, TickedRowsAndBounds) {
    EXPECT_EQ(selectionFromTicks({false, true, false, false, true}), QList<int>({1, 4}));
    EXPECT_TRUE(selectionFromTicks({false, false}).isEmpty());
    // A stored selection against a shorter fault list keeps what is still there, in order, once each.
    EXPECT_EQ(boundedSelection({4, 1, -1, 5, 1, 0}, 5), QList<int>({0, 1, 4}));
    EXPECT_TRUE(boundedSelection({0, 2}, 0).isEmpty());
}

TEST(ChartTimeSpan, EndsOnTheNextDayWhenTheDayDoesNotEndAfterItStarts) {
    const QDate d(2026, 11, 10);
    const TimeSpan sameDay = chartTimeSpan(d, 6 * 120, 18 * 120);
    EXPECT_TRUE(sameDay.oneDay());
    const TimeSpan overnight = chartTimeSpan(d, 6 * 120, 4 * 120);
    EXPECT_FALSE(overnight.oneDay());
    EXPECT_EQ(overnight.endDate, QDate(2026, 11, 11));
    EXPECT_FALSE(chartTimeSpan(d, 600, 600).oneDay());
}

TEST(PortOperations, ValidationAcrossMidnight) {
    const QDate first(2026, 11, 10);
    const QDate second = first.addDays(1);
    const TimeSpan span = chartTimeSpan(first, 6 * 120, 4 * 120); // 06:00 to 04:00 the next day
    const PortRow off;
    struct {
        PortRow row1;
        PortRow row2;
        QList<int> messages;
        int stored;
    } cases[] = {
        {{true, second, "03:00"}, off, {}, 1},                     // after midnight, inside
        {{true, first, "05:00"}, off, {1}, 1},                     // 05:00 on the first day is before the start
        {{true, second, "05:00"}, off, {1}, 1},                    // 05:00 on the second day is after the end
        {{true, first, "06:00"}, off, {}, 1},                      // exactly at the start
        {{true, second, "04:00"}, off, {}, 1},                     // exactly at the end
        {{true, first, "23:30"}, {true, second, "01:15"}, {}, 2},  // in order across midnight
        {{true, second, "01:15"}, {true, first, "23:30"}, {2}, 2}, // second earlier than first
        {{true, first, "05:59"}, {true, first, "07:00"}, {1}, 2},  // row 1 outside: one message
        {{false, first, "08:00"}, {true, first, "07:00"}, {}, 1},  // row 2 alone
        {{true, first, "ab:cd"}, off, {1}, 1},                     // unreadable time
    };
    for (const auto& c : cases) {
        const PortValidation v = validatePortOperations(c.row1, c.row2, span);
        EXPECT_EQ(v.messages, c.messages) << c.row1.time.toStdString() << " " << c.row2.time.toStdString();
        EXPECT_EQ(v.operations.size(), c.stored);
    }
    const PortValidation alone = validatePortOperations(off, {true, first, "07:00"}, span);
    ASSERT_EQ(alone.operations.size(), 1);
    EXPECT_EQ(alone.operations.first().number, 2);
    EXPECT_EQ(alone.operations.first().time, QStringLiteral("07:00"));
}

TEST(TimeField, TypedTextsAreCorrected) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"25:10", "24:00"}, {"10:70", "10:00"}, {"10:60", "10:60"}, {"24:01", "24:00"},
                 {"1_:3_", "10:30"}, {"__:__", "00:00"}, {"07:45", "07:45"}, {"9", "24:00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(correctedTimeText(QString::fromLatin1(c.typed)), QString::fromLatin1(c.shown)) << c.typed;
    }
    EXPECT_EQ(correctedTimeText(QStringLiteral("07.45"), QLatin1Char('.')), QStringLiteral("07.45"));
}

TEST(TimeField, ArrowsMoveTheTimeWithinTheDay) {
    ArrowStep step = arrowStep(QStringLiteral("10:00"), 0, 1);
    EXPECT_EQ(step.counter, 1);
    EXPECT_EQ(step.time, QStringLiteral("10:01"));
    step = arrowStep(QStringLiteral("00:00"), 0, -1); // below midnight: the counter goes back
    EXPECT_EQ(step.counter, 0);
    EXPECT_EQ(step.time, QStringLiteral("00:00"));
    step = arrowStep(QStringLiteral("23:59"), 5, 6);
    EXPECT_EQ(step.time, QStringLiteral("24:00"));
    step = arrowStep(QStringLiteral("24:00"), 6, 7);
    EXPECT_EQ(step.counter, 6);
}

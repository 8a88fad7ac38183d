/*
 * Checks the table model that shows a list of activities as rows, both cell by cell and as whole
 * text lines. The fixture fills one day without gaps in half-minutes, and each test hands that
 * list to the model, with or without consumption, before reading from it.
 */
#include "view/table/ActivityTableModel.h"

#include "../TestTexts.h"

#include "activities/TRecap.h"

#include <gtest/gtest.h>

class ActivityTableModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.add(TActivite::create('R', 0, 720));
        // 181 half-minutes are 90.5 minutes, which the Duration column shows as 01:30: the odd
        // half-minute is dropped.
        list.add(TActivite::create('C', 720, 181, 87, 23));
        list.add(TActivite::create('T', 901, 59));
        list.add(TActivite::create('D', 960, 1920));
    }
    // The list does not free its activities by itself here, so each test ends by doing it.
    void TearDown() override { list.ClearAndFree(); }

    TestTexts texts;
    TRecap list;
    ActivityTableModel model{texts};
};

TEST_F(ActivityTableModelTest, RowsWithKmAndConsoOnlyForDriving) {
    model.setActivities(&list, true);
    ASSERT_EQ(model.rowCount(), 4);
    ASSERT_EQ(model.columnCount(), 5);
    auto cell = [&](int row, int column) { return model.data(model.index(row, column)).toString(); };
    EXPECT_EQ(cell(1, ActivityTableModel::Start), "06:00");
    EXPECT_EQ(cell(1, ActivityTableModel::Duration), "01:30");
    EXPECT_EQ(cell(1, ActivityTableModel::Kind), "C");
    EXPECT_EQ(cell(1, ActivityTableModel::Km), "87");
    EXPECT_EQ(cell(1, ActivityTableModel::Conso), "23");
    EXPECT_EQ(cell(2, ActivityTableModel::Kind), "T");
    EXPECT_EQ(cell(2, ActivityTableModel::Km), "");
    EXPECT_EQ(cell(3, ActivityTableModel::Kind), "D");
    EXPECT_EQ(model.rowText(0), "00:00    06:00    R");
    EXPECT_EQ(model.rowText(1), "06:00    01:30    C\t87\t23");
    EXPECT_EQ(model.headerData(ActivityTableModel::Start, Qt::Horizontal).toString(), QString::fromUtf8("Début"));
    EXPECT_EQ(model.headerData(ActivityTableModel::Conso, Qt::Horizontal).toString(), "Conso");
}

TEST_F(ActivityTableModelTest, NoConsumptionColumnWithoutConsumption) {
    model.setActivities(&list, false);
    EXPECT_EQ(model.columnCount(), 4);
    // A driving row keeps its last tab when consumption is off, while rows of other kinds have no
    // tabs.
    EXPECT_EQ(model.rowText(1), "06:00    01:30    C\t87\t");
    EXPECT_FALSE(model.data(model.index(1, ActivityTableModel::Conso)).isValid());
}

TEST_F(ActivityTableModelTest, RowsOfActivities) {
    model.setActivities(&list, false);
    EXPECT_EQ(model.activityAt(2), list.at(2));
    EXPECT_EQ(model.rowOf(list.at(3)), 3);
    // The row after the last gives null, and a null list leaves the model with no rows.
    EXPECT_EQ(model.activityAt(4), nullptr);
    model.setActivities(nullptr, false);
    EXPECT_EQ(model.rowCount(), 0);
}

// The linear graph, the activity table, the time-lag and distance corrections and the print dialog as the
// client runs them on the demo installation.

#include "StartupFixture.h"

#include "engine/EngineState.h"
#include "print/TFormImprim.h"
#include "view/ActivityWindows.h"
#include "view/TFormActChg.h"
#include "view/TFormDecHor.h"
#include "view/TFormDisk.h"
#include "view/TFormGraph.h"
#include "view/TFormSaisieKm.h"
#include "view/TFormTab.h"
#include "view/table/ActivityTableModel.h"
#include "workflow/MainWindowPanels.h"
#include "workflow/TFormLec.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

class ChartViewsTest : public StartupFixture {
protected:
    // Each test calls this first: it fills m_startup and m_lec, and the first activation must
    // leave a current image for the tests to work on.
    void open() {
        m_startup = makeStartup();
        ASSERT_TRUE(m_startup->createWindows());
        m_lec = m_startup->mainWindow();
        m_lec->session().FirstActivation();
        ASSERT_TRUE(m_lec->session().imageCurrent());
        ASSERT_NE(m_lec->activityWindows(), nullptr);
    }
    // Returns the live list of chart 1 by reference, so a later call sees what the windows
    // changed.
    TRecap& list() { return m_startup->state().activityList(1); }
    // The first activity of the day that is not rest.
    int firstWorkStart() {
        for (const TActivite* a : list()) {
            if (!a->isRest()) {
                return a->start();
            }
        }
        // No start time is negative, so -1 marks a day of nothing but rest.
        return -1;
    }

    std::unique_ptr<ClientStartup> m_startup;
    TFormLec* m_lec = nullptr;
};

} // namespace

TEST_F(ChartViewsTest, GraphButtonShowsTheGraphAndTheTableFollowsTheDiscMarker) {
    open();
    ActivityWindows& windows = *m_lec->activityWindows();
    m_lec->button("BtnGraphe")->click();
    EXPECT_TRUE(windows.graph().isVisible());
    // The hint changes with the graph: text 199 while it is visible, text 200 once it is hidden.
    EXPECT_EQ(m_lec->button("BtnGraphe")->toolTip(), m_lec->session().text(199));
    windows.graph().tableButton()->click();
    ASSERT_TRUE(windows.table().isVisible());
    EXPECT_EQ(windows.table().model().rowCount(), list().count());
    // Selecting a table row moves the list's current activity and shows the marker on the disc.
    windows.table().table()->selectRow(1);
    EXPECT_EQ(list().current(), list().at(1));
    EXPECT_TRUE(m_startup->chartWindow()->activityMarkerShown());
    // The next chart refreshes both windows.
    m_lec->session().runQueueCommand(QueueCommand::Next);
    // The row count is compared with the list of the new chart, and the selection of row 1 must
    // not survive the change.
    EXPECT_EQ(windows.table().model().rowCount(), list().count());
    EXPECT_EQ(list().current(), list().first());
    m_lec->button("BtnGraphe")->click();
    EXPECT_FALSE(windows.graph().isVisible());
    EXPECT_EQ(m_lec->button("BtnGraphe")->toolTip(), m_lec->session().text(200));
}

TEST_F(ChartViewsTest, TimeLagCorrectionShiftsTheReadingUntilOk) {
    open();
    const int before = firstWorkStart();
    int shown = 0;
    TFormDecHor* dialog = m_lec->timeLagDialog();
    // First showing: -30 minutes and Enter; second: "OK" ends the correction.
    std::function<void()> drive = [&] {
        if (!dialog->isVisible()) {
            // Until the dialog is visible, the function queues itself again every 10 ms.
            QTimer::singleShot(10, drive);
            return;
        }
        ++shown;
        if (shown == 1) {
            dialog->minutesEdit()->setText(QStringLiteral("-30"));
            QTest::keyClick(dialog->minutesEdit(), Qt::Key_Return);
            // Queued again for the second showing; the branch for OK queues nothing, so no call
            // outlives the locals captured by reference.
            QTimer::singleShot(10, drive);
        } else {
            dialog->okButton()->click();
        }
    };
    // Queued before the click, because the click returns only when the correction has ended and
    // nothing after it could answer the dialog.
    QTimer::singleShot(10, drive);
    m_lec->button("BtnCircCalage")->click();
    EXPECT_EQ(shown, 2);
    const int after = firstWorkStart();
    // Starts are in half minutes, so -30 minutes should move the first work 60 back. The remainder
    // is made positive for a move across midnight: from 30 to 2850 gives -2820, then 60. The check
    // allows 3 half minutes of difference between the two readings.
    const int moved = ((before - after) % 2880 + 2880) % 2880;
    EXPECT_NEAR(moved, 60, 3) << before << " -> " << after;
    // The shift entered in the dialog must not stay on the chart after OK.
    EXPECT_EQ(m_startup->state().chart(1).timeOffset, 0);
}

// The table's Modify in the client: the kind chooser is there, the list and the day totals change, the routes
// follow at once, and the chart-modified flag stays as it was.
TEST_F(ChartViewsTest, TableModifyUsesTheKindChooser) {
    open();
    ActivityWindows& windows = *m_lec->activityWindows();
    windows.toggleTable();
    TFormTab& table = windows.table();
    int row = 0;
    // Looks for the first activity of kind 'T', the one counted in the work total; the assertion
    // after the loop stops the test if the day has none.
    while (row < list().count() && list().at(row)->kind() != 'T') {
        ++row;
    }
    ASSERT_LT(row, list().count());
    // Both values are taken before the change, since the check afterwards needs the old total and
    // the length of the activity.
    const int work = m_startup->state().dayTotals(1).work;
    const int duration = list().at(row)->duration();
    table.table()->selectRow(row);
    QAction* modify = table.popupMenu()->findChild<QAction*>(QStringLiteral("Modifier1"));
    ASSERT_TRUE(modify->isEnabled());
    std::function<void()> answer = [&] {
        // The chooser may not exist yet or may still be hidden, so both cases wait another 5 ms.
        QWidget* chooser = windows.kindChooser();
        if (chooser == nullptr || !chooser->isVisible()) {
            QTimer::singleShot(5, answer);
            return;
        }
        chooser->findChild<QRadioButton*>(QStringLiteral("ActiGroupItem1"))->click();
        chooser->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    };
    // Modify waits for the chooser's answer, so the answer has to be queued before the action is
    // triggered.
    QTimer::singleShot(0, answer);
    modify->trigger();
    // The activity leaves the work total with its whole duration: a total of 500 and an activity
    // of 60 would leave 440.
    EXPECT_EQ(m_startup->state().dayTotals(1).work, work - duration);
    EXPECT_EQ(m_startup->state().chart(1).routeActivities.count(), list().count() - 1);
    EXPECT_FALSE(m_lec->session().chartModified());
    windows.toggleTable();
    EXPECT_FALSE(table.isVisible());
}
